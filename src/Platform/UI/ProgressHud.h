#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class ActivityIndicator;
class QGraphicsOpacityEffect;
class QLabel;
class QVariantAnimation;

// A progress overlay over a view: a rounded box in the middle of the view (moved by yOffset)
// with a spinner or no spinner, a main label and a smaller details text below it.
//
// The overlay covers the whole view it is made for and follows its size. In text-only mode
// it lets mouse clicks through to the widgets below (a tip must not get in the user's way);
// in spinner mode it swallows the pointer input meant for the view it covers.
//
// Texts are shown as plain text. The box is "hudBox", the labels "hudLabel" and
// "hudDetailsLabel", the spinner "hudSpinner".
class ProgressHud : public QWidget
{
    Q_OBJECT
public:
    enum class Mode { Indeterminate, Text };

    // Adds the overlay to the view, above the view's other children. Hidden until show().
    explicit ProgressHud(QWidget* view);
    ~ProgressHud() override;

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);

    QString labelText() const;
    void setLabelText(const QString& text);
    QFont labelFont() const;
    void setLabelFont(const QFont& font);

    QString detailsLabelText() const;
    void setDetailsLabelText(const QString& text);
    QFont detailsLabelFont() const;
    void setDetailsLabelFont(const QFont& font);

    // Box colour (dark translucent by default) and the colour of labels and spinner (white).
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);

    // Vertical distance of the box's centre from the view's centre; positive is below.
    qreal yOffset() const { return m_yOffset; }
    void setYOffset(qreal offset);

    // When set, the overlay deletes itself once it has hidden.
    bool removeFromSuperViewOnHide() const { return m_removeOnHide; }
    void setRemoveFromSuperViewOnHide(bool remove) { m_removeOnHide = remove; }

    void show(bool animated);
    void hide(bool animated);
    // The delayed hide is dropped with the overlay; 0 hides as soon as the event loop runs.
    void hide(bool animated, double afterDelaySeconds);

    // Shows the overlay and runs `work` on a new worker thread; when it returns, the overlay
    // hides from the main thread. `work` must not touch any widget: it hands whatever it
    // found to the main thread itself (a queued call), and such calls arrive before the
    // overlay hides. The thread belongs to no widget and deletes itself when finished.
    void showWhileExecuting(std::function<void()> work, bool animated);

    // True from hide() on: the overlay is fading out or gone.
    bool isHiding() const { return m_phase == Phase::Hiding || m_phase == Phase::Hidden; }

    // A new overlay in spinner mode without text over the view, shown at once and removed once
    // it has hidden; null for a null view.
    static ProgressHud* showHUDAddedTo(QWidget* view, bool animated);
    // The overlays of a view that have not started hiding, bottom to top.
    static QList<ProgressHud*> allHUDsForView(QWidget* view);
    // Hides the topmost of them; returns it, or null when the view has none.
    static ProgressHud* hideHUDForView(QWidget* view, bool animated);

    // Blocks until every worker started by showWhileExecuting() has finished. Also run
    // automatically when the application object is destroyed, so no worker outlives it.
    static void waitForWorkers();

    QWidget* box() const;

signals:
    void hudWasHidden();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The busy overlay takes the keyboard from the view it covers while shown, and gives it back.
    void holdKeyboard();
    void releaseKeyboard();

    enum class Phase { Created, Shown, Hiding, Hidden };

    void layoutBox();
    void applyTextColor();
    void fadeTo(qreal opacity, std::function<void()> done);
    void finishHiding();

    Mode m_mode = Mode::Indeterminate;
    Phase m_phase = Phase::Created;
    QColor m_color;
    QColor m_textColor = Qt::white;
    qreal m_yOffset = 0;
    bool m_removeOnHide = false;

    QWidget* m_box;
    ActivityIndicator* m_spinner;
    QLabel* m_label;
    QLabel* m_detailsLabel;
    QGraphicsOpacityEffect* m_opacity;
    QPointer<QVariantAnimation> m_fade;
    QPointer<QWidget> m_focusBefore;
};
