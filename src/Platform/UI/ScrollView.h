#pragma once

#include <QPointF>
#include <QPointer>
#include <QScrollArea>
#include <QSizeF>

class QVariantAnimation;

// A scroll view as the forms use it: a content view of a size set by the screen, moved by a
// content offset. The content keeps the size it is given (it is not stretched to the frame),
// except that its width follows the frame's, so a form stays as wide as the window. There are
// no scroll bars, as on a phone; the wheel scrolls. It never takes the focus.
//
// In a Designer layout, declare it as a custom widget extending QScrollArea (header
// "Platform/UI/ScrollView.h", container) with one child widget: the content view.
class ScrollView : public QScrollArea
{
    Q_OBJECT
public:
    explicit ScrollView(QWidget* parent = nullptr);
    ~ScrollView() override;

    QSizeF contentSize() const;
    void setContentSize(const QSizeF& size);

    // Within the scrollable range (the content may not be pulled past its ends).
    QPointF contentOffset() const;
    void setContentOffset(const QPointF& offset, bool animated = false);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* ensureContentView();
    void stopAnimation();

    QPointer<QVariantAnimation> m_animation;
};
