/*
 * Registers two fixed HTML pages on the httplib server, each matched by a pattern that accepts any
 * path prefix before the page name. servePage builds one handler per page and attaches it to both
 * GET and POST, so every request to either pattern notes its path in the request log and answers
 * with the same static text.
 */
#include "DemoPages.h"

#include <httplib.h>

namespace {

const char kAboutPage[] = R"(<!DOCTYPE html>
<html lang="zh-CN">
<head><meta charset="utf-8"><meta name="viewport" content="width=device-width"><title>帮助</title></head>
<body>
<h2>如何赚取金币</h2>
<ol>
<li>在“任务”页点开任意一个平台，进入它的任务墙。</li>
<li>按要求完成任务（下载、注册或试玩），平台会为您发放金币。</li>
<li>金币到账后，可在“兑换”页兑换成支付宝现金。</li>
</ol>
<p>这是演示服务器：所有数据只保存在内存中，服务器停止后即被清空，兑换不会真正付款。</p>
</body>
</html>
)";

const char kContactPage[] = R"(<!DOCTYPE html>
<html lang="zh-CN">
<head><meta charset="utf-8"><meta name="viewport" content="width=device-width"><title>联系我们</title></head>
<body>
<h2>联系我们</h2>
<p>这是演示服务器，没有真正的客服。</p>
<p>正式运营时，这里会列出客服邮箱、QQ群和工作时间。</p>
<p>如有建议，欢迎通过“意见反馈”告诉我们。</p>
</body>
</html>
)";

void servePage(httplib::Server& server, const std::string& pattern, const char* page, const RequestLog& log)
{
    // The lambda captures the log by reference, so the RequestLog given to install must outlive
    // the server that calls this handler.
    const auto handler = [page, &log](const httplib::Request& request, httplib::Response& response) {
        log.note(QString::fromStdString(request.path));
        response.set_content(page, "text/html; charset=utf-8");
    };
    server.Get(pattern, handler);
    server.Post(pattern, handler);
}

} // namespace

namespace DemoPages {

void install(httplib::Server& server, const RequestLog& log)
{
    servePage(server, R"(.*/about\.php)", kAboutPage, log);
    servePage(server, R"(.*/contact\.php)", kContactPage, log);
}

} // namespace DemoPages
