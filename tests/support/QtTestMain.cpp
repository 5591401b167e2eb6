// Window tests need one QApplication for the whole run. This object file is
// linked into every window suite (an OBJECT library, so it is never dropped)
// and creates the application before the first test.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (!QApplication::instance())
            app_ = new QApplication(argc_, argv_);
        // Named as the program names itself, so that title bars and message
        // boxes read in the tests as users see them.
        QApplication::setApplicationDisplayName(QStringLiteral("Tavrel"));
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

  private:
    int argc_ = 1;
    char name_[16] = "tavrel-tests";
    char* argv_[2] = {name_, nullptr};
    QApplication* app_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace
