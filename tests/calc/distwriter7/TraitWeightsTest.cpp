// The trait weights file: what it accepts and the line it names when not.
#include "distwriter7/TraitWeights.h"

#include "CalcRunFixture.h"

#include <gtest/gtest.h>

namespace {

// Padded with blanks to twelve characters, while the files below give the names unpadded, so
// matching has to disregard trailing blanks.
const std::vector<std::string> Traits = {"Height      ", "Seed mass   ", "Leaf N      "};

// The second case has a heading line, CRLF ends, a blank line, other letter case and another
// order; its weights still come back as 1, 0, 3 in the order of Traits. The third has quotes,
// blanks, empty trailing fields, a plus sign and no final line end.
TEST(TraitWeights, AcceptedFilesGiveOneWeightPerTraitInMatrixOrder) {
    struct Case {
        const char* text;
        std::vector<double> weights;
    } cases[] = {
        {"Height,2\nSeed mass,0.5\nLeaf N,1\n", {2, 0.5, 1}},
        {"Trait,Weight\r\nleaf n,3\r\nHEIGHT,1\r\n\r\nseed mass,0\r\n", {1, 0, 3}},
        {"\"Seed mass\",\"1.5\"\nHeight, 2 ,,\nLeaf N,+4", {2, 1.5, 4}},
    };
    for (const Case& c : cases) {
        std::vector<double> w;
        std::int32_t line = -1;
        std::string name;
        EXPECT_EQ(distwriter::parseTraitWeights(c.text, Traits, w, line, name), 0) << c.text;
        EXPECT_EQ(w, c.weights) << c.text;
    }
}

TEST(TraitWeights, RefusedFilesNameTheirLine) {
    struct Case {
        const char* text;
        std::int32_t code;
        std::int32_t line;
        const char* name;
    } cases[] = {
        {"Height,1\nSeed mass\nLeaf N,1\n", distwriter::WeightsLineLayout, 2, ""},
        {"Height,1\nSeed mass,1,2\nLeaf N,1\n", distwriter::WeightsLineLayout, 2, ""},
        {"Height,1\n,1\n", distwriter::WeightsLineLayout, 2, ""},
        {"Height,1\n\nSeed mass,heavy\nLeaf N,1\n", distwriter::WeightsBadNumber, 3, ""},
        {"Height,-1\nSeed mass,1\nLeaf N,1\n", distwriter::WeightsBadNumber, 1, ""},
        {"Height,1\nSeed mass,nan\nLeaf N,1\n", distwriter::WeightsBadNumber, 2, ""},
        {"Height,1\nRoot depth,1\n", distwriter::WeightsUnknownTrait, 2, ""},
        // A quote inside an unquoted name is part of the name, not the
        // start of a quoted stretch swallowing the comma.
        {"Height,1\nSeed \"mass,1\n", distwriter::WeightsUnknownTrait, 2, ""},
        {"Height,1\nheight,2\n", distwriter::WeightsRepeatedTrait, 2, ""},
        {"Height,1\nLeaf N,1\n", distwriter::WeightsMissingTrait, 0, "Seed mass"},
        {"", distwriter::WeightsMissingTrait, 0, "Height"},
        {"Height,0\nSeed mass,0\nLeaf N,0\n", distwriter::WeightsAllZero, 0, ""},
    };
    for (const Case& c : cases) {
        std::vector<double> w;
        // Starts at a value no case expects, so a line of 0 shows that the parser set it.
        std::int32_t line = -1;
        std::string name;
        EXPECT_EQ(distwriter::parseTraitWeights(c.text, Traits, w, line, name), c.code) << c.text;
        EXPECT_EQ(line, c.line) << c.text;
        EXPECT_EQ(name, c.name) << c.text;
    }
}

// These tests go through real files and the error text, which the parser tests above do without.
class TraitWeightsFile : public testsupport::CalcRunFixture {};

TEST_F(TraitWeightsFile, ABadLineIsReportedWithItsNumber) {
    write("weights.csv", "Trait,Weight\r\nHeight,1\r\nSeed mass,x\r\n");
    std::vector<double> w;
    EXPECT_EQ(distwriter::READTRAITWEIGHTS("weights.csv", Traits, w), distwriter::WeightsBadNumber);
    EXPECT_EQ(errorText(),
              "Error reading trait weights file.\r\nLine 3: the weight is not a number of 0 or more.\r\n");
}

TEST_F(TraitWeightsFile, AMissingFileIsReported) {
    std::vector<double> w;
    // The result 1 stands for a file that cannot be opened.
    EXPECT_EQ(distwriter::READTRAITWEIGHTS("none.csv", Traits, w), 1);
    EXPECT_EQ(errorText(), "Error reading trait weights file.\r\nCould not find or open input file.\r\n");
}

} // namespace
