// Web requests in a build without libcurl (the browser's, where the platform
// has no catalogue to fetch): every request is answered as failed at the
// next poll, as a refused one is with libcurl. Depends on the engine core.
#include "platform/web_requests.h"

#include <utility>
#include <vector>

namespace {

struct Pending {
  int id;
  WebRequests::Done done;
};

}  // namespace

struct WebRequests::Impl {
  std::vector<Pending> pending;
  int nextId = 1;
};

WebRequests::WebRequests(engine::Engine&) : impl_(std::make_unique<Impl>()) {}

WebRequests::~WebRequests() = default;

void WebRequests::setTimeouts(long, long) {}

void WebRequests::setTrustedCertificates(const std::string&) {}

int WebRequests::get(const std::string&, size_t, Done done) {
  int id = impl_->nextId++;
  impl_->pending.push_back({id, std::move(done)});
  return id;
}

void WebRequests::cancel(int id) {
  std::erase_if(impl_->pending, [id](const Pending& p) { return p.id == id; });
}

size_t WebRequests::running() const {
  return impl_->pending.size();
}

void WebRequests::poll() {
  std::vector<Pending> ended = std::move(impl_->pending);
  impl_->pending.clear();
  // Callbacks last: they may start or cancel requests.
  for (Pending& p : ended)
    if (p.done) p.done(WebAnswer{.error = "this build makes no web requests"});
}
