#pragma once

#include <QString>

#include <functional>

class ViewController;

// Network 9 ("巨朋"), simulated: started once with its app id and secret; its wall is given the
// user's identity as the server user id and is shown over a screen with two callbacks.

class JupengAd
{
public:
    static void startWithAppId(const QString& appId, const QString& appSecret);
    // Forgets everything the library was given (the whole library).
    static void resetForTesting();
};

class JupengOfferWall
{
public:
    static void setServerUserId(const QString& userId);
    static void showOfferWall(ViewController* presenter, std::function<void()> didShow, std::function<void()> didDismiss);
};
