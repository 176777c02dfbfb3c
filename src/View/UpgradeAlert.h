#pragma once

class AlertView;
class QObject;
class UpgradeCheck;

// The alert that offers an upgrade, and the answer to it.
namespace UpgradeAlert {

// Shows the alert of the check's current offer; the delegate answers it (see answer()).
AlertView* show(const UpgradeCheck& check, QObject* delegate);
// Shows the alert of the check's current offer, answered by a copy of the check that lives
// exactly as long as the alert: whoever asked for the check may be gone before the user answers.
AlertView* showSelfAnswered(const UpgradeCheck& check);
// The answer to an upgrade alert as it closes: "立即更新" opens the offer's link; once the link
// of a forced upgrade has been handed over, the process ends. Other tags do nothing.
void answer(const UpgradeCheck& check, int tag, int buttonIndex);

} // namespace UpgradeAlert
