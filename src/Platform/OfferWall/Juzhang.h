#pragma once

#include <QObject>
#include <QString>

// Network 23 ("巨掌"), simulated: a wall manager for the app key and the user's identity that
// opens its wall over the key window's top screen.
class JuzhangOfferWallManager : public QObject
{
    Q_OBJECT
public:
    JuzhangOfferWallManager(const QString& appKey, const QString& appUserId, QObject* parent = nullptr);

    void openOfferWall();

private:
    QString m_appKey;
    QString m_appUserId;
};
