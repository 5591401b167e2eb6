// The animated image list: index checks, frames kept encoded, loading
// frame by frame with comments and settings, and saving.
#include "graphs/threed/core/ImagingErrors.h"
#include "graphs/threed/core/TAnimatedImageList.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

using namespace imaging;

namespace {

// An 8-bit picture whose palette and pixels depend on `seed`.
TDeviceIndependentBitmap seededPicture(int seed, int width = 16, int height = 12) {
    // Red equals the index, so the entries of one palette all differ, while green and blue shift
    // with the seed: index 0 is (0, 13, 5) for seed 1 and (0, 26, 10) for seed 2. A frame returned
    // in place of another is therefore noticed.
    TDeviceIndependentBitmap dib(pf8Bit, width, height);
    TLogicalPalette p;
    for (int i = 0; i < 256; ++i)
        p.Append(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>((i * 7 + seed * 13) & 255),
                 static_cast<std::uint8_t>((seed * 5) & 255));
    dib.SetColourTable(p);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            dib.RowPointer(y)[x] = static_cast<std::uint8_t>((x + 3 * y + seed) & 255);
    return dib;
}

// The colour of every pixel, top row first.
std::vector<std::uint32_t> colours(const TDeviceIndependentBitmap& dib) {
    // Pixels are looked up in the bitmap's own palette, so two pictures compare equal even if
    // their indices are numbered differently.
    std::vector<std::uint32_t> out;
    const TLogicalPalette p = TLogicalPalette::CreateFromDib(dib);
    for (int y = 0; y < dib.Height(); ++y)
        for (int x = 0; x < dib.Width(); ++x)
            out.push_back(p.Colour(dib.RowPointer(y)[x]));
    return out;
}

// Returns the message so that callers can compare its text. When nothing is thrown the result is
// "no error", which fails the comparison readably; an exception of another type passes through and
// fails the test.
std::string expectAnimateError(const std::function<void()>& action) {
    try {
        action();
    } catch (const EAnimateError& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST(AnimatedImageList, IndicesOutsideTheFramesAreRefused) {
    TAnimatedImageList list;
    const TDeviceIndependentBitmap p = seededPicture(1);
    const std::string range = "Index out of range";
    // On an empty list.
    EXPECT_EQ(expectAnimateError([&] { list.SetFrameDelay(0, 500); }), range);
    EXPECT_EQ(expectAnimateError([&] { list.FrameAt(0); }), range);
    EXPECT_EQ(expectAnimateError([&] { list.DeleteFrame(0); }), range);
    EXPECT_EQ(expectAnimateError([&] { list.InsertFrame(1, p); }), range);
    EXPECT_EQ(expectAnimateError([&] { list.InsertFrame(-1, p); }), range);
    // Inserting at Count appends.
    list.InsertFrame(0, p);
    list.InsertFrame(1, seededPicture(2));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(colours(*list.FrameAt(1)), colours(seededPicture(2)));
    EXPECT_EQ(expectAnimateError([&] { list.InsertFrame(3, p); }), range);
    // With two frames the valid indices are 0 and 1, so these are the nearest bad values on either
    // side. InsertFrame is checked apart, because there 2 would be accepted.
    for (int bad : {-1, 2}) {
        EXPECT_EQ(expectAnimateError([&] { list.FrameAt(bad); }), range) << bad;
        EXPECT_EQ(expectAnimateError([&] { list.SetFrameMode(bad, 2); }), range) << bad;
        EXPECT_EQ(expectAnimateError([&] { list.FrameDelay(bad); }), range) << bad;
        EXPECT_EQ(expectAnimateError([&] { list.FrameUserInput(bad); }), range) << bad;
        EXPECT_EQ(expectAnimateError([&] { list.FramePosition(bad); }), range) << bad;
        EXPECT_EQ(expectAnimateError([&] { list.DeleteFrame(bad); }), range) << bad;
    }
    // None of the refused calls may have added or removed a frame.
    EXPECT_EQ(list.Count(), 2);
}

TEST(AnimatedImageList, FramesAreKeptEncodedAndDecodedWhenAskedFor) {
    TAnimatedImageList list;
    // A full-screen frame that is mostly one colour, as a graph is.
    TDeviceIndependentBitmap big(pf8Bit, 1920, 1000);
    TLogicalPalette p;
    for (int i = 0; i < 256; ++i)
        p.Append(static_cast<std::uint8_t>(i), 255, static_cast<std::uint8_t>(255 - i));
    big.SetColourTable(p);
    // Only 20 rows of 100 pixels vary, 2000 out of 1,920,000.
    for (int y = 400; y < 420; ++y)
        for (int x = 900; x < 1000; ++x)
            big.RowPointer(y)[x] = static_cast<std::uint8_t>(x & 255);
    list.AddFrame(big, TFrameSettings{}, "");
    // At one byte per pixel the picture takes 1,920,000 bytes; the limit is a fiftieth of that,
    // 38,400, which a frame stored unpacked could not meet.
    EXPECT_LT(list.FrameBytes(0), 1920u * 1000u / 50u);
    EXPECT_EQ(list.FrameWidth(0), 1920);
    EXPECT_EQ(list.FrameHeight(0), 1000);
    // The encoding must lose nothing: every pixel comes back in its colour.
    EXPECT_EQ(colours(*list.FrameAt(0)), colours(big));
}

TEST(AnimatedImageList, SavedFramesLoadBackOneByOneWithTheirSettingsAndComments) {
    TAnimatedImageList list;
    list.Width = 20;
    list.Height = 15;
    list.SetLoopCount(3);
    // Left, top and disposal repeat after 3, 2 and 4 frames, so their combination would first
    // recur at frame 12, and each of the ten frames has its own. The 16 x 12 pictures reach at
    // most 18 x 13, inside the 20 x 15 list.
    for (int i = 0; i < 10; ++i) {
        TFrameSettings s;
        s.Left = i % 3;
        s.Top = i % 2;
        s.Disposal = static_cast<std::uint8_t>(i % 4);
        s.UserInput = i == 4;
        // Multiples of 10 ms, because GIF stores hundredths of a second and would not keep finer
        // steps.
        s.Delay = 10 * (i + 1);
        TDeviceIndependentBitmap p = seededPicture(i);
        if (i == 7) {
            p.SetTransparent(true);
            // For seed 7 index 9 is (9, 154, 35), and the pixel at (2, 0) uses it, so the
            // transparent colour really occurs in the picture.
            p.TransparentColor = TLogicalPalette::CreateFromDib(p).Colour(9);
        }
        list.AddFrame(p, s, i == 1 ? "second" : "");
    }
    std::stringstream file;
    list.SaveToStream(file);

    TAnimatedImageList loaded;
    std::vector<int> inserted;
    std::vector<bool> whileLoading;
    int loopChanges = 0;
    // Both handlers are set before loading, since they record what happens during the call.
    loaded.OnFrameInserted = [&](TAnimatedImageList& l, int index) {
        inserted.push_back(index);
        whileLoading.push_back(l.State() == TAnimatedImageList::Loading);
    };
    loaded.OnLoopCountChange = [&](TAnimatedImageList&) { ++loopChanges; };
    loaded.LoadFromStream(file);

    EXPECT_EQ(inserted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Each frame is announced while the load is still running; the state turns to Finished only
    // afterwards.
    EXPECT_EQ(whileLoading, std::vector<bool>(10, true));
    EXPECT_EQ(loaded.State(), TAnimatedImageList::Finished);
    EXPECT_EQ(loaded.LoopCount(), 3);
    // The file holds one loop count, so a single notification is expected, not one per frame.
    EXPECT_EQ(loopChanges, 1);
    EXPECT_EQ(loaded.Width, 20);
    EXPECT_EQ(loaded.Height, 15);
    ASSERT_EQ(loaded.Count(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(loaded.FramePosition(i), std::make_pair(i % 3, i % 2)) << i;
        EXPECT_EQ(loaded.FrameMode(i), i % 4) << i;
        EXPECT_EQ(loaded.FrameUserInput(i), i == 4) << i;
        EXPECT_EQ(loaded.FrameDelay(i), 10 * (i + 1)) << i;
        EXPECT_EQ(loaded.FrameTransparent(i), i == 7) << i;
        // A comment before the second image belongs to it alone.
        EXPECT_EQ(loaded.FrameComment(i), i == 1 ? "second" : "") << i;
        EXPECT_EQ(colours(*loaded.FrameAt(i)), colours(seededPicture(i))) << i;
    }

    // Saved again, the copy decodes to the same pictures.
    std::stringstream again;
    loaded.SaveToStream(again);
    TAnimatedImageList third;
    third.LoadFromStream(again);
    // Fatal, because asking for frame 9 of a shorter list would throw.
    ASSERT_EQ(third.Count(), 10);
    EXPECT_EQ(colours(*third.FrameAt(9)), colours(seededPicture(9)));
}

TEST(AnimatedImageList, EmptyAndImagelessStreamsGiveNoFrames) {
    // An empty stream, and header, screen and trailer without an image.
    const std::string noImage = std::string("GIF89a\x04\x00\x04\x00\x00\x00\x00", 13) + "\x3B";
    // The length 13 given above is needed because the literal contains zero bytes; without it the
    // string would end after 7 characters. It covers the 6-byte signature and the 7-byte screen
    // descriptor of a 4 x 4 picture.
    for (const std::string& bytes : {std::string(), noImage}) {
        TAnimatedImageList list;
        // A frame is put in first, so a count of 0 shows that loading discards the earlier
        // contents even when the stream brings nothing.
        list.AddFrame(seededPicture(1), TFrameSettings{}, "");
        std::istringstream in(bytes);
        list.LoadFromStream(in);
        EXPECT_EQ(list.Count(), 0) << bytes.size();
    }
}

TEST(AnimatedImageList, ATruncatedFileKeepsTheFramesBeforeTheBreakAndSaysSo) {
    TAnimatedImageList list;
    for (int i = 0; i < 3; ++i)
        list.AddFrame(seededPicture(i), TFrameSettings{}, "");
    std::stringstream whole;
    list.SaveToStream(whole);
    // The complete bytes are taken first so that the cut can be measured from the end, leaving the
    // first two frames whole.
    const std::string bytes = whole.str();
    // Cut inside the last frame's image data.
    std::istringstream cut(bytes.substr(0, bytes.size() - 20));
    TAnimatedImageList loaded;
    EXPECT_THROW(loaded.LoadFromStream(cut), EGIFError);
    // The two frames decoded before the exception stay in the list, and the state must return to
    // Finished although the load threw.
    EXPECT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.State(), TAnimatedImageList::Finished);
    EXPECT_EQ(colours(*loaded.FrameAt(1)), colours(seededPicture(1)));
}

TEST(AnimatedImageList, ALoadCannotStartWhileAnotherRuns) {
    TAnimatedImageList list;
    list.AddFrame(seededPicture(1), TFrameSettings{}, "");
    list.AddFrame(seededPicture(2), TFrameSettings{}, "");
    std::stringstream file;
    list.SaveToStream(file);
    const std::string bytes = file.str();
    TAnimatedImageList loaded;
    std::string nested;
    // The second load starts from inside the first one's callback, the moment at which the list is
    // sure to be loading. The error is caught within the callback, so it does not unwind the outer
    // load, which still brings in both frames.
    loaded.OnFrameInserted = [&](TAnimatedImageList& l, int) {
        std::istringstream again(bytes);
        nested = expectAnimateError([&] { l.LoadFromStream(again); });
    };
    loaded.LoadFromStream(file);
    EXPECT_EQ(nested, "Load of current image in progress");
    EXPECT_EQ(loaded.Count(), 2);
}

TEST(AnimatedImageList, SavingReplacesTheFileWholeOrReportsTheFailure) {
    testsupport::TempDir dir;
    const std::filesystem::path target = dir.file("turn.gif");
    // Earlier contents are put there first, so the signature check below proves that the old file
    // was replaced, not merely that a new one could be made.
    testsupport::writeFileBytes(target, "earlier");
    TAnimatedImageList list;
    list.AddFrame(seededPicture(1), TFrameSettings{}, "");
    list.SaveGifFile(target.string());
    EXPECT_EQ(testsupport::readFileBytes(target).substr(0, 6), "GIF89a");
    // The .part file beside the target must not remain after a successful save.
    EXPECT_FALSE(std::filesystem::exists(dir.file("turn.gif.part")));
    // A folder that is not there: the error is reported, nothing is left.
    EXPECT_THROW(list.SaveGifFile((dir.path() / "missing" / "x.gif").string()), EGIFError);
    // The failed save must not have created the folder either.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}
