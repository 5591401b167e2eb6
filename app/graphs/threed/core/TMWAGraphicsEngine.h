// Shared base of the GIF writer and reader: the stream being coded,
// progress reports (at most every 5 percent) and warnings.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace imaging {

// Position and timing of one frame of an animation.
struct TFrameSettings {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::uint8_t Disposal = 0; // GIF disposal method 0..7
    bool UserInput = false;
    std::int32_t Delay = 0; // milliseconds
};

class TMWAGraphicsEngine {
  public:
    virtual ~TMWAGraphicsEngine() = default;

    // Percentage 0..100 of the current picture.
    virtual int Progress() const = 0;
    virtual void Warning(int code, const std::string& message) {
        if (OnWarning)
            OnWarning(code, message);
    }
    // Fires OnProgressReport when progress fell or rose by at least 5
    // points since the last report; then honours an abort request.
    void ReportProgress();

    std::function<void(TMWAGraphicsEngine&)> OnProgressReport;
    std::function<void(int code, const std::string& message)> OnWarning;
    bool AbortRequested = false;

  protected:
    int LastProgress = 0;
};

} // namespace imaging
