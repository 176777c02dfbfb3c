/*
 * Builds the simulated wall and the screen that shows it. OfferWallView lays out a title, a status
 * line and, when configured, one row per demo offer. Each row's button calls complete, which sends
 * a credit through OfferWallServer and passes a confirmed balance to the credited handler.
 * OfferWallScreen builds its view lazily in loadView, forwards a handler whether it is set before
 * or after loading, and closes by popping or dismissing. OfferWallPresenting finds a window's
 * topmost screen and presents new wall screens over a given screen, tying credits and closing to a
 * library's context object.
 */
#include "Platform/OfferWall/OfferWallView.h"

#include "General/Localized.h"
#include "General/NetworkTable.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* plainLabel(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Plain text keeps names and offer titles from being read as rich-text markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(text);
    label->setObjectName(objectName);
    return label;
}

} // namespace

OfferWallView::OfferWallView(int network, const QString& uid, bool configured, QWidget* parent)
    : QWidget(parent)
    , m_network(network)
    , m_uid(uid)
    , m_configured(configured)
{
    // Without auto-fill the white palette colour would not be painted behind the wall's children.
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    auto* layout = new QVBoxLayout(this);
    const NetworkInfo* info = NetworkTable::byIndex(network);
    // An index that NetworkTable does not know gives an empty title rather than a failure.
    QLabel* title = plainLabel(info ? localized(info->name) : QString(), QStringLiteral("offerWallTitleLabel"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    // A configured wall starts with an empty status. An unconfigured wall shows its notice and
    // gets no offer rows below.
    m_status = plainLabel(configured ? QString() : localized("积分墙未配置"), QStringLiteral("offerWallStatusLabel"), this);
    m_status->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_status);

    if (configured) {
        const QList<OfferWallOffer> offers = demoOffers();
        // Row i's label name, button name and click handler all use i, which complete later uses
        // to look the offer up again in demoOffers, so both calls must list the offers in the same
        // order.
        for (int i = 0; i < offers.size(); ++i) {
            auto* row = new QHBoxLayout;
            // Stretch factor 1 gives the label the spare width and keeps the button at its natural
            // size.
            row->addWidget(plainLabel(localized("%1（%2积分）").arg(offers.at(i).title).arg(offers.at(i).points),
                                      QStringLiteral("offerWallOfferLabel%1").arg(i), this),
                           1);
            auto* button = new QPushButton(localized("完成"), this);
            button->setObjectName(QStringLiteral("offerWallCompleteButton%1").arg(i));
            // The index is captured by value. Using this as the receiver ends the connection with
            // the view.
            connect(button, &QPushButton::clicked, this, [this, i] { complete(i); });
            row->addWidget(button);
            layout->addLayout(row);
            m_completeButtons.append(button);
        }
    }
    layout->addStretch(1);

    auto* close = new QPushButton(localized("关闭"), this);
    close->setObjectName(QStringLiteral("offerWallCloseButton"));
    // Closing only emits the signal; whoever shows the view decides how it goes away.
    connect(close, &QPushButton::clicked, this, &OfferWallView::closeRequested);
    layout->addWidget(close);
}

QList<OfferWallOffer> OfferWallView::demoOffers()
{
    // Built afresh on each call. The constructor's rows and complete's lookup depend on this order
    // and count.
    return {
        {localized("下载并试玩游戏"), 30},
        {localized("注册新账号"), 50},
        {localized("完成问卷调查"), 20},
    };
}

QString OfferWallView::statusText() const
{
    return m_status->text();
}

void OfferWallView::setCreditedHandler(QObject* context, CreditedHandler handler)
{
    m_creditContext = context;
    m_creditedHandler = std::move(handler);
}

void OfferWallView::complete(int index)
{
    const QList<OfferWallOffer> offers = demoOffers();
    // Indexes outside the demo list are ignored.
    if (index < 0 || index >= offers.size()) {
        return;
    }
    const OfferWallOffer offer = offers.at(index);
    QPushButton* button = m_completeButtons.value(index);
    // The button stays disabled while the credit is under way, so one press sends one credit. Only
    // a failure enables it again.
    button->setEnabled(false);
    m_status->setText(localized("正在提交…"));

    // The report must not depend on the wall: the user may close it before the answer comes.
    QObject* context = m_creditContext ? m_creditContext.data() : this;
    // The view and the button are held through QPointer, since either may be gone when the answer
    // arrives. The handler is copied, so a later setCreditedHandler does not affect this answer.
    const QPointer<OfferWallView> self(this);
    const QPointer<QPushButton> guardedButton(button);
    const CreditedHandler handler = m_creditedHandler;
    OfferWallServer::credit(m_network, m_uid, offer, context,
                            [self, guardedButton, handler, offer](std::optional<std::int32_t> balance) {
                                if (self) {
                                    // Shows the offer's points, not the balance. For example, a
                                    // 50-point offer shows 50 even when the balance is 120.
                                    self->m_status->setText(balance ? localized("已获得%1积分").arg(offer.points)
                                                                    : localized("提交失败，请稍后再试"));
                                }
                                // On failure the button is enabled again so the user can retry,
                                // and the handler is not called.
                                if (!balance) {
                                    if (guardedButton) {
                                        guardedButton->setEnabled(true);
                                    }
                                    return;
                                }
                                if (handler) {
                                    handler(offer, *balance);
                                }
                            });
}

void OfferWallView::setFillsParent(bool fills)
{
    m_fillsParent = fills;
    // Applied at once: the current parent is watched or released now, not at the next reparenting.
    followParent();
}

bool OfferWallView::event(QEvent* event)
{
    // When the view is moved to another parent, its resize filter moves with it.
    if (event->type() == QEvent::ParentChange) {
        followParent();
    }
    return QWidget::event(event);
}

bool OfferWallView::eventFilter(QObject* watched, QEvent* event)
{
    // Only the watched parent's resizes are followed, and the event always passes on to the base
    // filter.
    if (m_fillsParent && watched == m_watchedParent && event->type() == QEvent::Resize) {
        setGeometry(m_watchedParent->rect());
    }
    return QWidget::eventFilter(watched, event);
}

void OfferWallView::followParent()
{
    // The old parent's filter is removed first, so the view never watches two parents. With
    // filling off, no parent is watched.
    if (m_watchedParent) {
        m_watchedParent->removeEventFilter(this);
    }
    m_watchedParent = m_fillsParent ? parentWidget() : nullptr;
    if (m_watchedParent) {
        m_watchedParent->installEventFilter(this);
        // Takes the parent's size now instead of waiting for the parent's next resize.
        setGeometry(m_watchedParent->rect());
    }
}

OfferWallScreen::OfferWallScreen(int network, const QString& uid, bool configured, QObject* parent)
    : ViewController(parent)
    , m_network(network)
    , m_uid(uid)
    , m_configured(configured)
{
}

OfferWallView* OfferWallScreen::wallView()
{
    // view() is called only so that the view is loaded and m_wallView is set before it is read.
    view();
    return m_wallView;
}

void OfferWallScreen::setCreditedHandler(QObject* context, OfferWallView::CreditedHandler handler)
{
    // Kept here as well, so a view loaded later gets the handler in loadView. A view that is
    // already loaded is updated now.
    m_creditContext = context;
    m_creditedHandler = std::move(handler);
    if (m_wallView) {
        m_wallView->setCreditedHandler(m_creditContext, m_creditedHandler);
    }
}

void OfferWallScreen::loadView()
{
    auto* wall = new OfferWallView(m_network, m_uid, m_configured);
    m_wallView = wall;
    if (m_creditedHandler) {
        wall->setCreditedHandler(m_creditContext, m_creditedHandler);
    }
    // The screen is closed first and wallClosed is emitted afterwards, so listeners learn of the
    // close only after it has started.
    connect(wall, &OfferWallView::closeRequested, this, [this] {
        closeWall(true);
        emit wallClosed();
    });
    setView(wall);
}

void OfferWallScreen::closeWall(bool animated)
{
    NavigationController* navigation = navigationController();
    // The screen is popped only when it is the top of a navigation stack and not the stack's root.
    // A root screen or a presented screen is dismissed instead.
    if (navigation && navigation->topViewController() == this && navigation->rootViewController() != this) {
        navigation->popViewControllerAnimated(animated);
        return;
    }
    dismissViewControllerAnimated(animated);
}

namespace OfferWallPresenting {

ViewController* topViewController(Window* window)
{
    ViewController* top = window ? window->rootViewController() : nullptr;
    // Follows the presentation chain to its end: a root A presenting B, which presents C, gives C.
    while (top && top->presentedViewController()) {
        top = top->presentedViewController();
    }
    return top;
}

bool present(ViewController* over, OfferWallScreen* wall)
{
    if (!wall) {
        return false;
    }
    if (!over) {
        // The wall was handed over by the caller. One that cannot be shown is deleted later rather
        // than left behind.
        wall->deleteLater();
        return false;
    }
    over->presentViewController(wall, true);
    return true;
}

OfferWallError noScreenError()
{
    // Error code -1 with a localized message saying that no screen can show the wall.
    return OfferWallError{-1, localized("没有可以显示积分墙的界面")};
}

OfferWallScreen* presentNewWall(ViewController* over, int network, const QString& uid, bool configured,
                                QObject* context, OfferWallView::CreditedHandler onCredited,
                                std::function<void()> onClosed)
{
    // Nothing is created without a screen, so the wall here is never deleted by present's
    // no-screen path.
    if (!over) {
        return nullptr;
    }
    auto* wall = new OfferWallScreen(network, uid, configured);
    wall->setCreditedHandler(context, std::move(onCredited));
    if (onClosed) {
        // The context is the receiver, so onClosed stops being called once the context is
        // destroyed.
        QObject::connect(wall, &OfferWallScreen::wallClosed, context, std::move(onClosed));
    }
    present(over, wall);
    return wall;
}

} // namespace OfferWallPresenting
