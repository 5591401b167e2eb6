// The update check's version text, question and server address rule.
#include "main/core/UpdateVersionCheck.h"

#include <gtest/gtest.h>

namespace app = tavrel::app;

// The server's reply is cut at the first line break, stripped of surrounding spaces and capped at
// 20 characters, so 24 digits keep their first 20. Nothing usable gives an empty string.
TEST(UpdateVersionCheck, TheVersionTextIsTrimmedAndLimitedToTwentyBytes) {
    EXPECT_EQ(app::ServerVersionText("7.04"), "7.04");
    EXPECT_EQ(app::ServerVersionText("7.04\r\n"), "7.04");
    EXPECT_EQ(app::ServerVersionText("  7.05 \nnotes"), "7.05");
    EXPECT_EQ(app::ServerVersionText("123456789012345678901234"), "12345678901234567890");
    EXPECT_EQ(app::ServerVersionText(""), "");
    EXPECT_EQ(app::ServerVersionText("\r\n"), "");
    // The explicit length of 5 keeps the NUL and the text after it in the view. Built from the
    // bare literal, the view would end at "7", which is a valid version.
    EXPECT_EQ(app::ServerVersionText(std::string_view("7\0.04", 5)), "");
}

TEST(UpdateVersionCheck, OnlyDigitsAndDotsAreAVersion) {
    // "." and "..." hold only permitted characters yet are refused, so a digit is required too.
    // The space inside "7.0 5" is not trimmed away.
    for (const char* bad : {"<!DOCTYPE html>", "<html>", "7.05 beta", "v7.05", "7,05", ".", "...", "7.0 5"})
        EXPECT_EQ(app::ServerVersionText(bad), "") << bad;
    EXPECT_EQ(app::ServerVersionText("7"), "7");
    EXPECT_EQ(app::ServerVersionText("10.0.1"), "10.0.1");
}

TEST(UpdateVersionCheck, TheQuestionNamesBothVersions) {
    EXPECT_EQ(app::UpdateQuestion("7.05", "7.04"),
              "7.05 is current version\r\r7.04 is your version\r\rDo you want to update now?");
}

TEST(UpdateVersionCheck, OnlyHttpAddressesEndingInASlashAreServers) {
    EXPECT_TRUE(app::IsUpdateServerAddress("https://www.tavrel.org/"));
    EXPECT_TRUE(app::IsUpdateServerAddress("http://127.0.0.1:8080/updates/"));
    for (const char* bad : {"", "https://www.tavrel.org", "file:///tmp/", "ftp://host/", "https:///",
                            "http://a b/", "/usr/bin/"})
        EXPECT_FALSE(app::IsUpdateServerAddress(bad)) << bad;
}
