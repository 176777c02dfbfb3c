#pragma once

#include <QObject>
#include <QString>

class ViewController;

// Network 8 ("可可"), simulated: a default platform object that is given its platform id and
// the user's identity, and presents its wall over a screen.
class CocoaPlatform : public QObject
{
    Q_OBJECT
public:
    static CocoaPlatform* defaultPlatform();

    void setPlatformId(const QString& platformId);
    void setUserInfo(const QString& userInfo);
    void presentOfferWall(ViewController* presenter);

    static void resetForTesting();

private:
    CocoaPlatform() = default;
    QString m_platformId;
    QString m_userInfo;
};
