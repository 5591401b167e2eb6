// Each graph preference record walked through its description, one field
// at a time: a change of that field alone is seen by the record's
// comparison, and survives writing its section and reading it back.
#include "graphs/common/core/GraphSectionIo.h"
#include "graphs/common/core/TBoxplotOptions.h"
#include "graphs/common/core/TDendrogramOptions.h"
#include "graphs/common/core/TDistributionsPlotOptions.h"
#include "graphs/common/core/TOrdination3DOptions.h"
#include "graphs/common/core/TScatterMatrixOptions.h"
#include "graphs/common/core/TScatterplotOptions.h"
#include "graphs/common/core/TSpeciesCurvesOptions.h"
#include "graphs/common/core/TStressOptions.h"
#include "base/core/IniFile.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace graphs;
using tavrel::app::IniFile;

namespace {

// Changes the field at position `target` of the description to another
// value its range allows; counts the fields and collects their keys.
struct ChangeOneField {
    int target = -1;
    mutable int count = 0;
    mutable std::set<std::string> keys;
    mutable bool duplicateKey = false;

    bool hit(std::string_view key) const {
        duplicateKey |= !keys.insert(std::string(key)).second;
        return count++ == target;
    }
    template <class T> static void step(T& field, std::int64_t lo, std::int64_t hi) {
        field = static_cast<T>(field < hi ? field + 1 : field - 1);
        ASSERT_GE(field, lo);
    }
    void boolean(std::string_view key, bool& f) const {
        if (hit(key))
            f = !f;
    }
    void int16(std::string_view key, std::int16_t& f, int lo = INT16_MIN, int hi = INT16_MAX) const {
        if (hit(key))
            step(f, lo, hi);
    }
    void int32(std::string_view key, std::int32_t& f, std::int64_t lo = INT32_MIN,
               std::int64_t hi = INT32_MAX) const {
        if (hit(key))
            step(f, lo, hi);
    }
    // Sizes 16 and 17 trade places, as do the smaller ones: still a symbol.
    void symbol(std::string_view key, std::int16_t& f) const {
        if (hit(key))
            f ^= 1;
    }
    void symbol(std::string_view key, std::int32_t& f) const {
        if (hit(key))
            f ^= 1;
    }
    void text(std::string_view key, std::string& f) const {
        if (hit(key))
            f += "x";
    }
    void realText(std::string_view key, std::string& f) const {
        if (hit(key))
            f += "7";
    }
    void shortRealText(std::string_view key, std::string& f) const { realText(key, f); }
};

template <class R> class GraphRecordFields : public ::testing::Test {};

using Records =
    ::testing::Types<TBoxplotOptions, TDendrogramOptions, TDistributionsPlotOptions, TOrdination3DOptions,
                     TScatterMatrixOptions, TScatterplotOptions, TSpeciesCurvesOptions, TStressOptions>;
TYPED_TEST_SUITE(GraphRecordFields, Records);

} // namespace

TYPED_TEST(GraphRecordFields, EveryDescribedFieldIsComparedWrittenAndRead) {
    using R = TypeParam;
    const R& factory = recordDefaults<R>();
    R walked = factory;
    ChangeOneField counter;
    GraphRecord<R>::describe(walked, counter);
    EXPECT_FALSE(counter.duplicateKey);
    ASSERT_GT(counter.count, 10);
    EXPECT_EQ(walked, factory);
    for (int k = 0; k < counter.count; ++k) {
        R changed = factory;
        ChangeOneField one;
        one.target = k;
        GraphRecord<R>::describe(changed, one);
        EXPECT_NE(changed, factory) << "field " << k;
        IniFile ini;
        const FontsOf<R> fonts = fontDefaults<R>();
        writeSection(ini, changed, fonts);
        R back = factory;
        FontsOf<R> backFonts;
        readSection(ini, back, backFonts);
        EXPECT_EQ(back, changed) << "field " << k;
        EXPECT_EQ(backFonts, fonts);
    }
}
