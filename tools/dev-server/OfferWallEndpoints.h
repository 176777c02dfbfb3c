#pragma once

#include "DemoStore.h"
#include "JsonAnswer.h"

namespace httplib {
class Server;
}

// What the simulated offer walls use, in place of each network's own servers. The application's
// own code never calls these; only the simulated libraries do, the way a real network credits
// the operator's server when a user completes an offer.
//
//   POST /offerwall/credit   form fields network (1-23), uid (the device identifier the library
//                            was given), points (positive integer), offer (the offer's name)
//                            -> {"status":"1","balance":"<the user's points on that network now>"}
//   GET  /offerwall/balance?network=N&uid=U
//                            -> {"status":"1","balance":"..."}
//
// A request with a missing or malformed field gets HTTP 400 and {"status":"0"}.
namespace OfferWallEndpoints {

void install(httplib::Server& server, DemoStore& store, const RequestLog& log);

} // namespace OfferWallEndpoints
