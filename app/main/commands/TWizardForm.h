// The advisor window: walks the question tree of Queries7.txt node by node,
// tells the advisor library advisorcore7 of each step, and closes with Run
// when the user accepts the steps a conclusion recommends. The caller runs
// those steps afterwards (runCodes) through the menu commands.
#pragma once

#include <QDialog>
#include "help/core/HelpTopics.h"
#include "options/core/SettingsRecords.h"
#include <QStringList>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TMoreInfoForm;

class TWizardForm : public QDialog {
    Q_OBJECT
  public:
    // How the window closed, besides Accepted (OK) and Rejected (Cancel).
    enum Result { Run = 2, SaveAndExit = 3 };

    // `lines`: Queries7.txt; `queriesPath` names it in messages;
    // `libraryPath`: the advisor library, which reads and writes its files
    // in `workFolder`. `node` and `step`: where to open. Closing keeps the
    // node and step to reopen at in `place`.
    TWizardForm(std::vector<std::string> lines, QString queriesPath, QString libraryPath,
                std::string workFolder, int node, int step, tavrel::app::WizardPlace& place,
                QWidget* parent = nullptr);
    ~TWizardForm() override;

    // Loads the library and makes its opening call; false (after the
    // message) when the window must close as cancelled.
    bool Open();

    // The node on screen and its step number along the way taken.
    int currentNode() const { return currentNode_; }
    int currentStep() const { return currentStep_; }
    // The step codes of the run lines of the node on screen.
    const QStringList& runCodes() const { return runCodes_; }

    void WizardUpdate();
    void UpdateButtons();
    void NextButtonClick();
    void BackButtonClick();
    void StartOverButtonClick();
    void GoToNodeButtonClick();
    void NodeLabelClick();
    void MoreInfoButtonClick();

    // The answers on screen and which one is chosen (-1: none).
    int answerCount() const { return static_cast<int>(answerNodes_.size()); }
    int selectedAnswer() const;
    void selectAnswer(int index);
    QString questionText() const;
    QString answerText(int index) const;
    QString moreInfoText() const;
    help::Topic helpContextNow() const { return helpContext_; }

    void done(int result) override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    tavrel::app::WizardPlace& place_;
    using AdvisorEntry = void (*)(std::int32_t*, std::int32_t*, std::int32_t*);
    void callAdvisor(std::int32_t& node, std::int32_t answer, std::int32_t state);
    void DisplayError();
    void syntaxError(int line, int node);

    std::vector<std::string> lines_;
    QString queriesPath_;
    QString libraryPath_;
    std::string workFolder_;
    help::Topic helpContext_ = help::Advisor;
    int currentNode_ = 1;
    int currentStep_ = 1;
    bool isConclusion_ = false;
    QStringList runCodes_;
    std::map<int, int> answerMemory_;
    std::vector<int> nodeHistory_;
    std::vector<int> answerNodes_;
    QButtonGroup* answers_ = nullptr;
    QVBoxLayout* answerLayout_ = nullptr;
    QLabel* nodeLabel_;
    QGroupBox* book_;
    QLineEdit* goToNode_;
    QPushButton* next_;
    QPushButton* back_;
    TMoreInfoForm* moreInfo_;
    void* library_ = nullptr;
    AdvisorEntry entry_ = nullptr;
    std::int32_t abortState_ = 0;
    bool closed_ = false;
};
