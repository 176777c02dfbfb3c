#include "View/LoadingView.h"

#include "Platform/UI/ProgressHud.h"
#include "Platform/UI/SystemFont.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QWidget>

namespace {

constexpr qreal kDetailsFontSize = 15;

std::function<bool()>& padIdiomQuery()
{
    static std::function<bool()> query;
    return query;
}

} // namespace

void LoadingView::showTipMsgOnView(QWidget* view, const QString& tipMsg, double afterDelay)
{
    if (!view || tipMsg.isEmpty())
        return;
    auto* hud = new ProgressHud(view);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->setMode(ProgressHud::Mode::Text);
    hud->setDetailsLabelText(tipMsg);
    hud->setDetailsLabelFont(SystemFont::ofSize(kDetailsFontSize));
    hud->setYOffset(kTipYOffset);
    hud->show(true);
    hud->hide(true, afterDelay);
}

void LoadingView::showLoadingOnView(QWidget* view, const QString& loadingMsg, std::function<void()> loadMethod)
{
    if (!view)
        return;
    auto* hud = new ProgressHud(view);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->setMode(ProgressHud::Mode::Indeterminate);
    hud->setColor(QColor(0, 0, 0, qRound(0.9 * 255)));
    hud->setTextColor(Qt::white);
    hud->setDetailsLabelText(loadingMsg);
    hud->setDetailsLabelFont(SystemFont::ofSize(kDetailsFontSize));
    const auto& isPad = padIdiomQuery();
    hud->setYOffset(isPad && isPad() ? kBusyYOffsetPad : kBusyYOffset);
    hud->showWhileExecuting(std::move(loadMethod), true);
}

void LoadingView::waitForWorkers()
{
    ProgressHud::waitForWorkers();
}

void LoadingView::setPadIdiomQuery(std::function<bool()> isPad)
{
    padIdiomQuery() = std::move(isPad);
}

void LoadingView::deliverOnMainThread(std::function<void()> call)
{
    // The application object lives until every worker has been joined (ProgressHud's exit
    // hook), so it is a safe context to queue on.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}
