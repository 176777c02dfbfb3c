#pragma once

#include "JsonAnswer.h"

namespace httplib {
class Server;
}

// The help and contact pages that the application opens in its web view: GET or POST
// "<any path>/about.php" and "<any path>/contact.php", plain HTML without scripts.
namespace DemoPages {

void install(httplib::Server& server, const RequestLog& log);

} // namespace DemoPages
