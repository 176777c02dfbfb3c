/*
 * Shows short messages and busy indicators as ProgressHud overlays on a given widget, and passes
 * work back to the main thread. Each call makes a new hud that removes itself once hidden, so the
 * caller keeps nothing.
 */
#include "View/LoadingView.h"

#include "Platform/System/DeviceFacts.h"
#include "Platform/UI/ProgressHud.h"
#include "Platform/UI/SystemFont.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QWidget>

namespace {

constexpr qreal kDetailsFontSize = 15;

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
    // The hide is requested right after show, with afterDelay passed on, so the tip stays up that
    // long.
    hud->hide(true, afterDelay);
}

void LoadingView::showLoadingOnView(QWidget* view, const QString& loadingMsg, std::function<void()> loadMethod)
{
    if (!view)
        return;
    auto* hud = new ProgressHud(view);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->setMode(ProgressHud::Mode::Indeterminate);
    // Black at 0.9 opacity: qRound(0.9 * 255) gives an alpha of 230.
    hud->setColor(QColor(0, 0, 0, qRound(0.9 * 255)));
    hud->setTextColor(Qt::white);
    hud->setDetailsLabelText(loadingMsg);
    hud->setDetailsLabelFont(SystemFont::ofSize(kDetailsFontSize));
    const bool pad = DeviceFacts::interfaceIdiom() == DeviceFacts::InterfaceIdiom::Pad;
    hud->setYOffset(pad ? kBusyYOffsetPad : kBusyYOffset);
    hud->showWhileExecuting(std::move(loadMethod), true);
}

void LoadingView::waitForWorkers()
{
    ProgressHud::waitForWorkers();
}

void LoadingView::deliverOnMainThread(std::function<void()> call)
{
    // The application object lives until every worker has been joined (ProgressHud's exit
    // hook), so it is a safe context to queue on.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}
