#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

class QWidget;

// Short feedback over a view: a tip that hides itself after a delay, and the busy overlay that
// covers a view while a function runs on a worker thread. Only static functions; every call
// makes its own overlay, owned by the view and removed from it when it hides.
class LoadingView
{
public:
    LoadingView() = delete;

    // Shows `tipMsg` over `view` and hides it after `afterDelay` seconds. Nothing at all for a
    // null view or an empty text. Clicks go through the tip to the widgets below.
    static void showTipMsgOnView(QWidget* view, const QString& tipMsg, double afterDelay);

    // Covers `view` with a spinner and `loadingMsg` while `loadMethod` runs on a new worker
    // thread; the overlay hides on the main thread after it returns. For a null view nothing
    // happens and `loadMethod` does not run. `loadMethod` must touch no widget and no member of
    // a screen: it hands what it found to the main thread (see the overload below).
    static void showLoadingOnView(QWidget* view, const QString& loadingMsg, std::function<void()> loadMethod);

    // The same, for work that produces a value: `work` runs on the worker; its result reaches
    // `onMainThread` through a queued call on the main thread, only while `receiver` is alive
    // (no receiver: the result is dropped). The result arrives before the overlay hides.
    // `work` may also return void, in which case `onMainThread` takes no argument.
    template <class Work, class Deliver>
    static void showLoadingOnView(QWidget* view, const QString& loadingMsg, Work work, QObject* receiver,
                                  Deliver onMainThread)
    {
        using Result = std::invoke_result_t<Work&>;
        QPointer<QObject> guard(receiver);
        showLoadingOnView(view, loadingMsg,
                          std::function<void()>([work = std::move(work), guard = std::move(guard),
                                                 onMainThread = std::move(onMainThread)]() mutable {
                              if constexpr (std::is_void_v<Result>) {
                                  work();
                                  deliverOnMainThread([guard, onMainThread]() mutable {
                                      if (guard)
                                          onMainThread();
                                  });
                              } else {
                                  Result result = work();
                                  deliverOnMainThread([guard, onMainThread, result = std::move(result)]() mutable {
                                      if (guard)
                                          onMainThread(std::move(result));
                                  });
                              }
                          }));
    }

    // Joins the workers still running. The program calls it on quit before the application
    // object goes; it also runs by itself when the application object is destroyed.
    static void waitForWorkers();

    static constexpr qreal kTipYOffset = 130;
    static constexpr qreal kBusyYOffset = -40;
    static constexpr qreal kBusyYOffsetPad = -80; // on a tablet (DeviceFacts' interface idiom)

private:
    // Posts `call` to the main thread; safe to use from a worker.
    static void deliverOnMainThread(std::function<void()> call);
};
