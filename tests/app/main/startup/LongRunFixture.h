// Long runs started from the main menu with the real progress window and
// real calculation libraries: a program folder that holds them, a survey
// table large enough for the run to take a while, and what the progress
// window shows, sampled as a user sees it.
#pragma once

// First: its member named slots must come before Qt's keyword macro.
#include "options/core/OptionValues.h"

#include "MainFormFixture.h"
#include "DiscardEditsAnswer.h"
#include "QuietProgress.h"
#include "WorkClock.h"

#include "matrix/core/QelMatrixWriter.h"
#include "matrix/core/QelMemoryMatrix.h"
#include "session/core/Session.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "BuildPaths.h"

class LongRunFixture : public MainFormFixture {
  protected:
    // What the progress window showed at `at` ms.
    struct Sample {
        qint64 at;
        int permille;
        QString status, time;
    };

    // The real gauge and `modules` in the program folder, the factory
    // options, and every set-up and title dialog taken as it is.
    void installModules(std::initializer_list<const char*> modules) {
        namespace fs = std::filesystem;
        fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / "progressgauge7.so",
                      root.path() / "prog" / "progressgauge7.so");
        for (const char* module : modules)
            fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / module, root.path() / "prog" / module);
        tavrel::app::Session::current().options() = tavrel::app::OptionValues::factory();
        modalAnswer = testsupport::discardEditsAcceptTheRest;
    }

    // Counts of `columns` species in `rows` plots, drawn from a fixed
    // sequence: no structure for an analysis to find quickly.
    std::filesystem::path writeSurvey(int rows, int columns) {
        return writeTable("Survey.qel", rows, columns, "Plot", "P", "Species", "S", 12345);
    }

    // A table of values 1..20 drawn from a fixed sequence started at
    // `seed`, its rows named rowPrefix1.. and its columns columnPrefix1..,
    // written among the user's files as `name`.
    std::filesystem::path writeTable(const char* name, int rows, int columns, const char* rowEntity,
                                     const char* rowPrefix, const char* columnEntity,
                                     const char* columnPrefix, std::uint32_t seed) {
        tavrel::app::QelMemoryMatrix m(rows, columns);
        m.rowEntity = rowEntity;
        m.columnEntity = columnEntity;
        std::uint32_t state = seed;
        for (int c = 0; c < columns; ++c)
            m.columnNames[c] = columnPrefix + std::to_string(c + 1);
        for (int r = 0; r < rows; ++r) {
            m.rowNames[r] = rowPrefix + std::to_string(r + 1);
            for (int c = 0; c < columns; ++c) {
                state = state * 1664525u + 1013904223u;
                m.at(r, c).setNumber(static_cast<double>(1 + (state >> 24) % 20));
            }
        }
        std::filesystem::create_directories(userFiles());
        const std::filesystem::path file = userFiles() / name;
        QuietProgress progress;
        EXPECT_TRUE(tavrel::app::QelMatrixWriter::write(file, m, progress).ok());
        return file;
    }

    // Counts 1..9 in about 3 % of the cells of `rows` plots and `columns`
    // species, the rest zero, from a fixed sequence (every plot holds one
    // species at least): most pairs of plots share no species.
    std::filesystem::path writeSparseSurvey(int rows, int columns) {
        tavrel::app::QelMemoryMatrix m(rows, columns);
        m.rowEntity = "Plot";
        m.columnEntity = "Species";
        std::uint32_t state = 2024;
        const auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            return state >> 8;
        };
        for (int c = 0; c < columns; ++c)
            m.columnNames[c] = "S" + std::to_string(c + 1);
        for (int r = 0; r < rows; ++r) {
            m.rowNames[r] = "P" + std::to_string(r + 1);
            bool any = false;
            for (int c = 0; c < columns; ++c) {
                const bool present = next() % 100 < 3;
                m.at(r, c).setNumber(present ? static_cast<double>(1 + next() % 9) : 0.0);
                any |= present;
            }
            if (!any)
                m.at(r, static_cast<int>(next() % static_cast<std::uint32_t>(columns))).setNumber(1.0);
        }
        std::filesystem::create_directories(userFiles());
        const std::filesystem::path file = userFiles() / "Sparse.qel";
        QuietProgress progress;
        EXPECT_TRUE(tavrel::app::QelMatrixWriter::write(file, m, progress).ok());
        return file;
    }

    // The longest time between two samples (the window took no event in
    // between), and the index of the sample that ended it.
    static std::pair<qint64, std::size_t> longestGap(const std::vector<Sample>& samples) {
        std::pair<qint64, std::size_t> longest{0, 0};
        for (std::size_t i = 1; i < samples.size(); ++i)
            if (samples[i].at - samples[i - 1].at > longest.first)
                longest = {samples[i].at - samples[i - 1].at, i};
        return longest;
    }

    // The progress window shows its elapsed time and judges the time left
    // by `clock` from now on.
    static bool timeWindowBy(QWidget* window, WorkClock& clock) {
        return window && QMetaObject::invokeMethod(window, "setClock", Q_ARG(QObject*, &clock));
    }

    static QWidget* progressWindow() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("ProgressDialog"))
                return w;
        return nullptr;
    }

    // What the progress window shows now; none while it is hidden.
    static std::optional<Sample> sample(qint64 at) {
        QWidget* window = progressWindow();
        if (!window || !window->isVisible())
            return std::nullopt;
        auto* bar = window->findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
        auto* status = window->findChild<QLabel*>(QStringLiteral("StatusLabel"));
        auto* time = window->findChild<QLabel*>(QStringLiteral("TimeLabel"));
        return Sample{at, bar ? bar->value() : -1, status ? status->text() : QString(),
                      time ? time->text() : QString()};
    }
};
