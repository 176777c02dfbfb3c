// The point query: asks the server for the balances and merges its answer into the ledger.
#include "General/AppCore.h"

#include "General/GlobalClass.h"

// With no application object there is no ledger to read, so the total is 0.
std::uint32_t AppCore::currentUserPoint()
{
    const AppCore* app = shared();
    return app != nullptr ? app->m_ledger.total() : 0;
}

void AppCore::startAsynchronousQueryPointInfo()
{
    // The interval is set again on each call, so the configured value overrides the member's
    // built-in 6000 ms. A call inside the interval is dropped without any request or callback.
    m_pointQueryThrottle.setIntervalMs(m_settings.pointQueryMinIntervalMs);
    if (!m_pointQueryThrottle.tryPass()) {
        return;
    }
    // With no current user yet, "puserId" is sent as empty text.
    const PostData fields{
        {QStringLiteral("puserId"), m_commonUserInfo ? m_commonUserInfo->common_userInfoUserId() : QString()},
        {QStringLiteral("puserKey"), GlobalClass::uniqueDeviceIdentifier()},
        {QStringLiteral("pappId"), m_settings.bundleIdentifier},
        {QStringLiteral("psingKey"), requestSignature()},
    };
    NetWork::queryPointInfoWithPostData(fields, selector(this, &AppCore::queryPointInfoRequestFinished),
                                        selector(this, &AppCore::queryPointInfoRequestFailed), this)
        ->startAsynchronous();
}

void AppCore::queryPointInfoRequestFinished(HttpRequest* request)
{
    applyPointAnswer(request->responseData());
}

void AppCore::applyPointAnswer(const QByteArray& data)
{
    // The ledger decides whether the server's balances agree; the hub is redrawn only in that
    // case.
    if (m_ledger.mergePointAnswer(data)) {
        refreshHubPoint();
    }
}
