#pragma once

#include "General/NetWork.h"
#include "ViewControllers/BaseViewController.h"

#include <memory>

namespace Ui {
class FeedBackViewController;
}

// The feedback form, pushed by the More tab: a free-text suggestion and a contact phone number,
// sent with "提交" as one "applySuggestionInfo" under the busy overlay. The text view opens with
// a grey prompt that the first editing clears; the prompt itself is never sent. Any answer is
// thanked for; only a request that got no answer at all says so. The entries stay and the form
// stays open, so a second "提交" sends a second suggestion.
class FeedBackViewController : public BaseViewController
{
    Q_OBJECT
public:
    explicit FeedBackViewController(QObject* parent = nullptr);
    ~FeedBackViewController() override;

    // True while the text view still shows its prompt, until the user first edits it.
    bool isFirstEdit() const { return m_isFirstEdit; }

public slots:
    void rightBarBtnAction();

protected:
    void loadView() override;
    void viewDidLoad() override;
    qreal scrollViewHeight() override;
    void autoScrollFocus(const QRect& keyboardRect) override;
    void removeKeyBoardView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textViewShouldBeginEditing();
    bool verifyTextField();
    PostData suggestionFields() const;
    // On the busy overlay's worker: the one attempt; true when an answer arrived.
    static bool applySuggestionInfo(const HttpRequestPtr& request);
    void applySuggestionResultOnMainUI(bool answered);

    std::unique_ptr<Ui::FeedBackViewController> ui;
    bool m_isFirstEdit = true;
    bool m_isSubmitting = false;
};
