// What the 2D ordination graph's statistics and overlays need of the main
// window, which installs it when it opens the graph.
#pragma once

#include <QString>
#include <functional>

namespace graphs {

// What the window's statistics need of the main window, which installs it
// when it opens the graph: the run's title, the result window's unsaved
// text, the result file and its showing, and the progress gauge. Left
// empty, no title is asked, no file is written and no gauge shows.
struct GraphResultHost {
    std::function<bool(const QString& caption)> GetDescription;
    // The result window's unsaved text, asked about before a command
    // replaces RESULT.TXT, then `ready`, the command's own last step before
    // it goes ahead: the answer takes effect only when both passed, so a
    // command that stops lets no unsaved report go. False: stop.
    std::function<bool(const std::function<bool()>& ready)> ResultQuestions;
    std::function<QString()> ResultFilePath;
    std::function<void()> OpenResultFile;
    std::function<bool()> LoadGauge;
    std::function<void()> UnloadGauge;
    std::function<void(const QString& text)> GaugeText;
    std::function<bool(int permille)> GaugePosition; // false: the user cancelled
    // The toolbar was customized: the project has changed.
    std::function<void()> ProjectModified;
};

} // namespace graphs
