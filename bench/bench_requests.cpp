// The request layer's own cost: a synchronous request through NetWork against a bare libcurl
// POST of the same body to the same loopback server, interleaved in one run, each side with the
// connection reuse the server allows (one request per connection).

#include "BenchRegistry.h"

#include "General/AppCore.h"
#include "General/NetWork.h"
#include "support/LoopbackAppServer.h"
#include "support/TestSettings.h"

#include <QElapsedTimer>

#include <curl/curl.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kRounds = 400;

// Returning size × count tells libcurl that every byte was taken; a smaller number would end the
// transfer with a write error.
size_t discard(char* /*data*/, size_t size, size_t count, void* /*user*/)
{
    return size * count;
}

PostData pointQueryFields()
{
    return {{"puserId", "12345"},
            {"puserKey", "0123456789abcdef0123456789abcdef"},
            {"pappId", "org.example.bench"},
            {"psingKey", "fedcba9876543210fedcba9876543210"}};
}

} // namespace

TASKWALL_BENCHMARK(request_layer)
{
    LoopbackAppServer server;
    // Every queryPointInfo request gets the same small JSON answer from the loopback server.
    server.setAnswer("queryPointInfo", ScriptedAnswer::json(QByteArray(R"({"status":"1","item":[]})")));
    AppCore core(TestSettings::forServer(server.baseUrl()));
    core.setCommonUserInfo(ResultInfoClass::initWithCommon());

    const PostData fields = pointQueryFields();
    FormFields form;
    // libcurl posts a body encoded from the very fields NetWork is given, so both sides send the
    // same content.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        form.set(it.key(), it.value());
    }
    const QByteArray body = form.encoded();
    const QByteArray url = NetWork::addressForAction(server.baseUrl(), "queryPointInfo");

    CURL* curl = curl_easy_init();
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded; charset=utf-8");
    // The empty "Expect:" header keeps libcurl from sending Expect: 100-continue and waiting for
    // the server's reply before the body.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // libcurl does not copy this buffer, so body has to stay alive until the last
    // curl_easy_perform, which it does within this function.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);

    std::vector<double> ours;
    std::vector<double> bare;
    QElapsedTimer timer;
    bool allAnswered = true;
    // The two kinds of request alternate within each round, so any drift in machine load affects
    // both series alike.
    for (int round = 0; round < kRounds; ++round) {
        timer.start();
        const HttpRequestPtr request = NetWork::queryPointInfoWithPostData(fields);
        request->startSynchronous();
        ours.push_back(timer.nsecsElapsed() / 1000.0);
        // A single non-200 status or curl error in any round makes the benchmark fail, whatever
        // the timings.
        allAnswered = allAnswered && request->responseStatusCode() == 200;

        timer.start();
        const CURLcode result = curl_easy_perform(curl);
        bare.push_back(timer.nsecsElapsed() / 1000.0);
        allAnswered = allAnswered && result == CURLE_OK;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    // Medians of 330 us and 300 us give 1.10, which still passes the limit below.
    const double ratio = BenchRegistry::median(ours) / BenchRegistry::median(bare);
    BenchRegistry::report("NetWork synchronous request, median", "%.1f us", BenchRegistry::median(ours));
    BenchRegistry::report("bare libcurl POST, median", "%.1f us", BenchRegistry::median(bare));
    BenchRegistry::report("ratio of medians (limit 1.10)", "%.3f", ratio);
    return allAnswered && ratio <= 1.10;
}
