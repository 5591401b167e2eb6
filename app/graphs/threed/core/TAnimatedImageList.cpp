/*
 * Keeps an animation as separately encoded GIF streams and converts between that list and a single
 * GIF stream. Loading walks the block structure, wraps each frame in its own header and trailer,
 * and decodes it once to check it and to read its size, settings and comment. Saving decodes the
 * frames one after another and compresses them again with their current settings. Insertions and
 * deletions pass through common methods that raise the events, and state_ and the progress
 * percentage tell handlers how far an operation has come.
 */
#include "graphs/threed/core/TAnimatedImageList.h"
#include "tavrel/ReplacingFile.h"

#include "graphs/threed/core/ImagingErrors.h"
#include "graphs/threed/core/TMWA_GIFCompressor.h"
#include "graphs/threed/core/TMWA_GIFDecompressor.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace imaging {
namespace {

constexpr const char* kIndexError = "Index out of range";

// Walks the block structure of a GIF stream without decoding pixels,
// copying the bytes it passes into `chunk`. Every length is read before
// the bytes it announces, so a truncated stream ends in an error, never in
// an overrun.
class GifBlockWalker {
  public:
    explicit GifBlockWalker(std::istream& in) : in_(in) {}

    // Grows the chunk before reading, so after a short read it holds filler bytes at its end; the
    // exception means the chunk must be dropped.
    void take(std::string& chunk, std::size_t count) {
        const std::size_t at = chunk.size();
        chunk.resize(at + count);
        in_.read(chunk.data() + at, static_cast<std::streamsize>(count));
        if (static_cast<std::size_t>(in_.gcount()) != count)
            throw EGIFError("Unexpected end of input stream");
    }
    int takeByte(std::string& chunk) {
        const int c = in_.get();
        if (c == std::char_traits<char>::eof())
            throw EGIFError("Unexpected end of input stream");
        chunk.push_back(static_cast<char>(c));
        return c;
    }
    // A sub-block is a length byte followed by that many bytes, and a zero length ends the series.
    // The lengths and the final zero are copied too, so the chunk stays a valid stream.
    void takeSubBlocks(std::string& chunk) {
        for (int length = takeByte(chunk); length != 0; length = takeByte(chunk))
            take(chunk, static_cast<std::size_t>(length));
    }
    // The rest of one frame after its introducer (0x2C, or 0x21 0x01 for
    // plain text); true when a frame ended, false at the trailer.
    bool takeFrame(std::string& chunk) {
        for (;;) {
            const int introducer = takeByte(chunk);
            if (introducer == 0x3B)
                return false;
            if (introducer == 0x2C) {
                // Left, top, width and height, two bytes each; the packed byte that follows tells
                // whether a local colour table comes next.
                take(chunk, 8);
                const int packed = takeByte(chunk);
                // The low three bits n give 2^(n+1) colours of three bytes each: n = 7 means 256
                // colours and 768 bytes.
                if (packed & 0x80)
                    take(chunk, 3u << ((packed & 7) + 1));
                takeByte(chunk); // LZW minimum code size
                takeSubBlocks(chunk);
                return true;
            }
            if (introducer == 0x21) {
                const int label = takeByte(chunk);
                takeSubBlocks(chunk);
                // Other extensions, such as graphic control or comments, stay in the chunk and so
                // travel with the frame that follows them. Those after the last frame meet the
                // trailer and are discarded with the chunk.
                if (label == 0x01)
                    return true;
                continue;
            }
            // Unknown blocks are skipped by their sub-blocks, as the reader does.
            takeSubBlocks(chunk);
        }
    }

  private:
    std::istream& in_;
};

// Encodes with default settings because the frame's real ones are kept beside the data in
// Frame::Settings and are applied when the list is saved.
std::string encodePicture(const TDeviceIndependentBitmap& picture) {
    std::ostringstream out;
    TMWA_GIFCompressor gif;
    gif.SetStream(&out);
    gif.CompressImage(out, picture, TFrameSettings{});
    gif.Finish();
    return std::move(out).str();
}

} // namespace

// Frames still in the list are released without OnFrameDeleting being raised.
TAnimatedImageList::~TAnimatedImageList() {
    OnFrameDeleting = nullptr;
    OnFrameInserted = nullptr;
}

// The range check behind the per-frame accessors. The reference points into frames_, so inserting
// or deleting a frame can invalidate it.
const TAnimatedImageList::Frame& TAnimatedImageList::frame(int index) const {
    if (index < 0 || index >= Count())
        throw EAnimateError(kIndexError);
    return frames_[static_cast<std::size_t>(index)];
}

TAnimatedImageList::Frame& TAnimatedImageList::frame(int index) {
    if (index < 0 || index >= Count())
        throw EAnimateError(kIndexError);
    return frames_[static_cast<std::size_t>(index)];
}

// Decodes afresh on each call and hands the bitmap to the caller; nothing is cached, so repeated
// calls repeat the work.
std::unique_ptr<TDeviceIndependentBitmap> TAnimatedImageList::FrameAt(int index) const {
    const Frame& f = frame(index);
    std::istringstream in(f.Encoded);
    TMWA_GIFDecompressor gif;
    gif.MaxPixels = MaxPixels;
    gif.SetStream(&in);
    TGifFrame decoded = gif.Decompress();
    gif.Finish();
    if (!decoded.Bitmap)
        throw EGIFError("An image block was expected in the GIF stream, but not found");
    return std::move(decoded.Bitmap);
}

int TAnimatedImageList::FrameWidth(int index) const {
    return frame(index).Width;
}
int TAnimatedImageList::FrameHeight(int index) const {
    return frame(index).Height;
}
bool TAnimatedImageList::FrameTransparent(int index) const {
    return frame(index).Transparent;
}
const std::string& TAnimatedImageList::FrameComment(int index) const {
    return frame(index).Comment;
}
std::size_t TAnimatedImageList::FrameBytes(int index) const {
    return frame(index).Encoded.size();
}

// An index equal to Count() appends. The event comes after the insertion, so a handler can already
// query the new frame.
void TAnimatedImageList::insert(int index, Frame&& f) {
    if (index < 0 || index > Count())
        throw EAnimateError(kIndexError);
    frames_.insert(frames_.begin() + index, std::move(f));
    if (OnFrameInserted)
        OnFrameInserted(*this, index);
}

void TAnimatedImageList::InsertFrame(int index, const TDeviceIndependentBitmap& picture) {
    InsertFrameWith(index, picture, TFrameSettings{}, std::string());
}

void TAnimatedImageList::InsertFrameWith(int index, const TDeviceIndependentBitmap& picture,
                                         const TFrameSettings& settings, const std::string& comment) {
    // The range is checked before the work of encoding.
    if (index < 0 || index > Count())
        throw EAnimateError(kIndexError);
    // The frame is completed before it enters the list, so a failed encoding leaves the list
    // unchanged. Size and transparency are stored to answer later queries without decoding.
    Frame f;
    f.Encoded = encodePicture(picture);
    f.Settings = settings;
    f.Comment = comment;
    f.Width = picture.Width();
    f.Height = picture.Height();
    f.Transparent = picture.Transparent;
    insert(index, std::move(f));
}

int TAnimatedImageList::AddFrame(const TDeviceIndependentBitmap& picture, const TFrameSettings& settings,
                                 const std::string& comment) {
    const int index = Count();
    InsertFrameWith(index, picture, settings, comment);
    return index;
}

// The index is checked first, then the handler runs while the frame is still present and readable,
// and only then is it erased.
void TAnimatedImageList::DeleteFrame(int index) {
    (void)frame(index);
    if (OnFrameDeleting)
        OnFrameDeleting(*this, index);
    frames_.erase(frames_.begin() + index);
}

void TAnimatedImageList::ClearFrames() {
    // From the back, so that the indices still to come stay valid and no erase has to move other
    // frames.
    for (int i = Count() - 1; i >= 0; --i)
        DeleteFrame(i);
    frames_.shrink_to_fit();
    state_ = Idle;
}

// Changes the stored settings only, not the encoded bytes; SaveToStream passes these settings to
// the compressor.
void TAnimatedImageList::SetFrameDelay(int index, std::int32_t milliseconds) {
    frame(index).Settings.Delay = milliseconds;
}
void TAnimatedImageList::SetFrameMode(int index, std::uint8_t disposal) {
    frame(index).Settings.Disposal = disposal;
}
std::int32_t TAnimatedImageList::FrameDelay(int index) const {
    return frame(index).Settings.Delay;
}
std::uint8_t TAnimatedImageList::FrameMode(int index) const {
    return frame(index).Settings.Disposal;
}
bool TAnimatedImageList::FrameUserInput(int index) const {
    return frame(index).Settings.UserInput;
}
std::pair<std::int32_t, std::int32_t> TAnimatedImageList::FramePosition(int index) const {
    const Frame& f = frame(index);
    return {f.Settings.Left, f.Settings.Top};
}

void TAnimatedImageList::SetLoopCount(int count) {
    if (count == loopCount_)
        return;
    loopCount_ = count;
    if (OnLoopCountChange)
        OnLoopCountChange(*this);
}

// The value is stored before the event, so a handler can read it through ProgressPercent().
void TAnimatedImageList::report(int percent) {
    progressPercent_ = percent;
    if (OnListProgress)
        OnListProgress(*this);
}

void TAnimatedImageList::LoadGifFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    // Thrown before LoadFromStream clears anything, so a file that cannot be opened leaves the
    // present frames in place.
    if (!in)
        throw EGIFError("Cannot open file " + fileName);
    LoadFromStream(in);
}

void TAnimatedImageList::LoadFromStream(std::istream& stream) {
    // Stops a handler called during a load from starting another one, which would clear the frames
    // being collected.
    if (state_ == Loading)
        throw EAnimateError("Load of current image in progress");
    ClearFrames();
    // The size, where the stream can tell it, is for progress reports only.
    const std::istream::pos_type start = stream.tellg();
    double size = 0.0;
    // A stream that cannot tell its position gives -1; size then stays 0 and no per-frame progress
    // is reported.
    if (start >= 0) {
        stream.seekg(0, std::ios::end);
        const std::istream::pos_type end = stream.tellg();
        stream.seekg(start);
        if (end >= start)
            size = static_cast<double>(end - start);
    }
    // An empty stream is not an error: the list is left empty and Idle, with its former screen
    // size, palette and loop count.
    if (stream.peek() == std::char_traits<char>::eof())
        return;
    state_ = Loading;
    int loop = 0;
    try {
        GifBlockWalker walker(stream);
        // Header, logical screen and global table: the start of every
        // frame's own stream.
        std::string prefix;
        // Six bytes of signature and version, then seven of logical screen descriptor.
        walker.take(prefix, 13);
        if (prefix.compare(0, 3, "GIF") != 0)
            throw EGIFError("Not a GIF Image stream");
        // Through an unsigned type, since a plain char may be signed and bytes from 0x80 up would
        // turn negative. The prefix is captured by reference, so the colour table appended below
        // is readable too.
        const auto byteAt = [&prefix](std::size_t i) { return static_cast<std::uint8_t>(prefix[i]); };
        // Low byte first: 0x80 0x02 gives 640.
        const std::int32_t screenWidth = byteAt(6) | (byteAt(7) << 8);
        const std::int32_t screenHeight = byteAt(8) | (byteAt(9) << 8);
        const int packed = byteAt(10), backgroundIndex = byteAt(11);
        TLogicalPalette global;
        if (packed & 0x80) {
            const std::size_t entries = 1u << ((packed & 7) + 1);
            walker.take(prefix, 3 * entries);
            for (std::size_t i = 0; i < entries; ++i)
                global.Append(byteAt(13 + 3 * i), byteAt(14 + 3 * i), byteAt(15 + 3 * i));
        }
        for (;;) {
            // Each frame starts with the full prefix because an image without a local colour table
            // takes its colours from the global one.
            std::string chunk = prefix;
            if (!walker.takeFrame(chunk))
                break;
            // takeFrame stops at the end of the frame, so the trailer is added here to complete
            // the small stream.
            chunk.push_back(0x3B);
            std::istringstream mini(chunk);
            TMWA_GIFDecompressor gif;
            gif.MaxPixels = MaxPixels;
            std::string comment;
            gif.OnComment = [&comment](const std::string& text) { comment += text; };
            gif.SetStream(&mini);
            TGifFrame decoded = gif.Decompress();
            // The loop count is found only in the chunk that holds its extension; a 0 from other
            // frames must not overwrite it.
            if (gif.LoopCount() != 0)
                loop = gif.LoopCount();
            gif.Finish();
            if (!decoded.Bitmap)
                continue; // a plain text block the reader skips
            // Taken over with the first decoded frame, so a stream that fails earlier leaves the
            // former screen and palette values.
            if (frames_.empty()) {
                Palette.Assign(global);
                // Without a global table, or with an index beyond it, the background becomes
                // white.
                BackgroundColor =
                    backgroundIndex < global.Count() ? global.Colour(backgroundIndex) : 0xFFFFFFu;
                Width = screenWidth;
                Height = screenHeight;
            }
            Frame f;
            f.Settings = decoded.Settings;
            f.Comment = std::move(comment);
            f.Width = decoded.Bitmap->Width();
            f.Height = decoded.Bitmap->Height();
            f.Transparent = decoded.Bitmap->Transparent;
            // Frees the pixels as soon as the size and transparency are read, before the insertion
            // handler runs.
            decoded.Bitmap.reset();
            f.Encoded = std::move(chunk);
            insert(Count(), std::move(f));
            // Measured from where the load began: start 100, size 2000 and position 600 give 25
            // percent.
            const std::istream::pos_type at = stream.tellg();
            if (size > 0 && at >= 0)
                report(static_cast<int>(std::lround(static_cast<double>(at - start) * 100.0 / size)));
        }
        // Reached only at the trailer; after an error the earlier loop count stays.
        SetLoopCount(loop);
    } catch (...) {
        // Leaving Loading is essential here, otherwise the check at the top would refuse the next
        // load.
        state_ = Finished;
        report(100);
        throw;
    }
    state_ = Finished;
    report(100);
}

void TAnimatedImageList::SaveToStream(std::ostream& stream) {
    // An empty list writes nothing, not even a header.
    if (frames_.empty())
        return;
    TMWA_GIFCompressor gif;
    // A screen size that is not set falls back to that of the first frame.
    gif.GlobalFrame = {true, static_cast<std::uint16_t>(Width > 0 ? Width : frames_.front().Width),
                       static_cast<std::uint16_t>(Height > 0 ? Height : frames_.front().Height)};
    if (Palette.Count() > 0)
        gif.GlobalPalette.Assign(Palette);
    gif.BackgroundColor = BackgroundColor;
    gif.SetLoopCount(loopCount_);
    gif.FSDither = false;
    state_ = Saving;
    try {
        gif.SetStream(&stream);
        for (int i = 0; i < Count(); ++i) {
            const Frame& f = frames_[static_cast<std::size_t>(i)];
            // Released at the end of each pass, so one picture from this list is held at a time.
            const std::unique_ptr<TDeviceIndependentBitmap> picture = FrameAt(i);
            gif.Comment = f.Comment;
            gif.CompressImage(stream, *picture, f.Settings);
            // Counts finished frames: three frames report 33, 67 and 100.
            report(static_cast<int>(std::lround((i + 1) * 100.0 / Count())));
        }
        gif.Finish();
    } catch (...) {
        state_ = Finished;
        throw;
    }
    state_ = Finished;
    // Output streams by default record a failed write in their state without throwing, so it is
    // checked once at the end.
    if (!stream)
        throw EGIFError("Unable to write complete image to stream");
}

void TAnimatedImageList::SaveGifFile(const std::string& fileName) {
    // The whole GIF is built in memory first, so an encoding error is thrown before the target
    // file is touched.
    std::ostringstream out(std::ios::binary);
    SaveToStream(out);
    if (!out)
        throw EGIFError("Cannot write file " + fileName);
    std::string error;
    if (!tavrel::ReplacingFile::writeWhole(fileName, out.view(), &error))
        throw EGIFError(error);
}

void TAnimatedImageList::Assign(TAnimatedImageList& source) {
    // Needed because ClearFrames would otherwise empty the very list about to be copied.
    if (&source == this)
        return;
    ClearFrames();
    BackgroundColor = source.BackgroundColor;
    Width = source.Width;
    Height = source.Height;
    SetLoopCount(source.loopCount_);
    Palette.Assign(source.Palette);
    // While its frames are being iterated the source counts as loading, so an insertion handler
    // that tries to load into it gets an exception instead of changing the vector under the loop.
    source.state_ = Loading;
    for (const Frame& f : source.frames_) {
        // Copies the encoded bytes and settings as they are, with no decoding. Event handlers and
        // MaxPixels are not taken from the source.
        Frame copy = f;
        insert(Count(), std::move(copy));
    }
    source.state_ = Finished;
}

} // namespace imaging
