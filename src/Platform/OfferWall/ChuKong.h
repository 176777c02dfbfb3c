#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class OfferWallScreen;

// Network 12 ("触控"), simulated. Started with its app key and given the user's identity; its
// shared wall zone loads with an ad request for a placement and then shows itself (over the key
// window's top screen) at a scale.

class ChuKongAd
{
public:
    static void startWithAppKey(const QString& appKey);
    static void setUserInfo(const QString& userInfo);
    // Forgets everything the library was given, the wall zone's state included.
    static void resetForTesting();
};

class ChuKongAdRequest
{
public:
    explicit ChuKongAdRequest(const QString& placementId);
    QString placementId() const { return m_placementId; }

private:
    QString m_placementId;
};

class ChuKongWallZone : public QObject
{
    Q_OBJECT
public:
    // Called when a load has finished: loaded or not.
    using LoadFinishedCallback = std::function<void(ChuKongWallZone* zone, bool loaded)>;

    static ChuKongWallZone* shared();

    void setLoadFinishedCallback(LoadFinishedCallback callback); // an empty one clears it
    void loadWithRequest(const ChuKongAdRequest& request);
    bool isLoaded() const { return m_loaded; }
    // Shows the loaded wall; nothing happens before a load.
    void showWithScale(double scale);
    // Takes down a wall that is shown.
    void close();

private:
    friend class ChuKongAd;
    ChuKongWallZone() = default;
    LoadFinishedCallback m_loadFinished;
    bool m_loaded = false;
    QPointer<OfferWallScreen> m_shown;
};
