// Web requests on libcurl's multi interface, polled from the frame.
// Depends on libcurl and the engine core.
#include "platform/web_requests.h"

#include <curl/curl.h>

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"

namespace {

// Runs https downloads without blocking the caller. A request becomes a transfer owned by the map
// and known to libcurl's multi handle; each poll moves the transfers on, turns the finished ones
// into answers, frees them and only then runs the callbacks. A request that cannot start waits in
// a separate list, so its callback also comes from poll and not from inside the call that made it.
// Nothing here locks the shared state, so calls must not overlap on different threads.
struct Transfer {
  int id = 0;
  CURL* easy = nullptr;
  std::string body;
  size_t maxBytes = 0;
  bool tooBig = false;
  WebRequests::Done done;
  char error[CURL_ERROR_SIZE] = {};
};

size_t keepBytes(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // The body never grows past maxBytes, so the subtraction cannot wrap. With a limit of 100 and 90
  // bytes held, a piece of 10 is kept and one of 11 ends the transfer.
  if (n > t->maxBytes - t->body.size()) {
    t->tooBig = true;
    return 0;  // ends the transfer with a write error
  }
  t->body.append(data, n);
  return n;
}

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct WebRequests::Impl {
  CURLM* multi = nullptr;
  std::map<int, std::unique_ptr<Transfer>> transfers;
  // Transfers that could not even start, answered at the next poll.
  struct Refused {
    int id;
    Done done;
    WebAnswer answer;
  };
  std::vector<Refused> refused;
  int nextId = 1;
  long connectMs = kConnectTimeoutMs;
  long totalMs = kTotalTimeoutMs;
  std::string trusted;

  // The handle must leave the multi handle before it is cleaned up. The caller still has to erase
  // the map entry.
  void drop(Transfer& t) {
    curl_multi_remove_handle(multi, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }
};

WebRequests::WebRequests(engine::Engine&) : impl_(std::make_unique<Impl>()) {
  initCurlOnce();
  impl_->multi = curl_multi_init();
  if (!impl_->multi) engine::logError("web: libcurl could not start; no request will be made");
}

WebRequests::~WebRequests() {
  // Transfers still under way end here without their callbacks being run. The multi handle is
  // cleaned up last, once no easy handle is attached to it.
  for (auto& [id, t] : impl_->transfers) impl_->drop(*t);
  impl_->transfers.clear();
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

// Takes effect for later requests only, since get copies the values into each handle.
void WebRequests::setTimeouts(long connectMs, long totalMs) {
  impl_->connectMs = connectMs;
  impl_->totalMs = totalMs;
}

void WebRequests::setTrustedCertificates(const std::string& file) {
  impl_->trusted = file;
}

int WebRequests::get(const std::string& url, size_t maxBytes, Done done) {
  const int id = impl_->nextId++;
  auto t = std::make_unique<Transfer>();
  t->id = id;
  t->maxBytes = maxBytes;
  t->done = std::move(done);
  t->easy = impl_->multi ? curl_easy_init() : nullptr;
  if (!t->easy) {
    impl_->refused.push_back(
        {id, std::move(t->done), WebAnswer{.error = "libcurl could not start"}});
    return id;
  }
  CURL* e = t->easy;
  bool set = curl_easy_setopt(e, CURLOPT_URL, url.c_str()) == CURLE_OK;
  // https only, for the address and for every redirect, certificates checked.
  set = set && curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK;
  set = set && curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK;
  set = set && curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
  set = set && curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
  // When no file was set, libcurl keeps its own default certificate store.
  if (!impl_->trusted.empty())
    set = set && curl_easy_setopt(e, CURLOPT_CAINFO, impl_->trusted.c_str()) == CURLE_OK;
  set = set && curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
  // A sixth redirect fails the transfer.
  set = set && curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L) == CURLE_OK;
  set = set && curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, impl_->connectMs) == CURLE_OK;
  // This limit covers the whole transfer, connecting included.
  set = set && curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, impl_->totalMs) == CURLE_OK;
  // An answer that says it is too long is refused before it comes.
  set = set && curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes)) ==
                   CURLE_OK;
  // Keeps libcurl from using signals for its timeouts, which would be a hazard in a program with
  // several threads.
  set = set && curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  set = set && curl_easy_setopt(e, CURLOPT_USERAGENT, "Playroom") == CURLE_OK;
  set = set && curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, keepBytes) == CURLE_OK;
  set = set && curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get()) == CURLE_OK;
  set = set && curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error) == CURLE_OK;
  // Lets poll get from a finished handle back to its Transfer. The raw pointers given to libcurl
  // stay valid when the unique_ptr moves into the map, because the Transfer itself does not move.
  set = set && curl_easy_setopt(e, CURLOPT_PRIVATE, t.get()) == CURLE_OK;
  // A single failed option refuses the whole request, so none runs with, say, the https limit or
  // the certificate check unset. The handle was not added to the multi handle here, so a plain
  // cleanup is enough.
  if (!set || curl_multi_add_handle(impl_->multi, e) != CURLM_OK) {
    curl_easy_cleanup(e);
    impl_->refused.push_back(
        {id, std::move(t->done), WebAnswer{.error = "libcurl refused the request's options"}});
    return id;
  }
  impl_->transfers[id] = std::move(t);
  return id;
}

void WebRequests::cancel(int id) {
  // An id may be in either container, so both are searched; an unknown or finished id does
  // nothing. The callback of a cancelled request is destroyed without being run.
  std::erase_if(impl_->refused, [id](const Impl::Refused& r) { return r.id == id; });
  auto it = impl_->transfers.find(id);
  if (it == impl_->transfers.end()) return;
  impl_->drop(*it->second);
  impl_->transfers.erase(it);
}

size_t WebRequests::running() const {
  return impl_->transfers.size() + impl_->refused.size();
}

void WebRequests::poll() {
  std::vector<std::pair<Done, WebAnswer>> ended;
  for (auto& r : impl_->refused) ended.push_back({std::move(r.done), std::move(r.answer)});
  impl_->refused.clear();
  if (impl_->multi && !impl_->transfers.empty()) {
    int still = 0;
    curl_multi_perform(impl_->multi, &still);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(impl_->multi, &left)) {
      if (m->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
      if (!t) continue;
      WebAnswer a;
      curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &a.status);
      // Copied now because the message is no longer valid once drop removes the handle.
      const CURLcode code = m->data.result;
      // Two ways to be too long: a declared length over the limit gives the libcurl code, while a
      // body that outgrows it on the way sets tooBig. This is tested first, as the latter would
      // otherwise be reported as a plain write error.
      if (t->tooBig || code == CURLE_FILESIZE_EXCEEDED) {
        a.error = "the answer is longer than " + std::to_string(t->maxBytes) + " bytes";
      } else if (code != CURLE_OK) {
        // libcurl may leave the buffer empty, in which case the general text for the code is used.
        a.error = t->error[0] ? t->error : curl_easy_strerror(code);
      } else if (a.status >= 400) {
        a.error = "HTTP status " + std::to_string(a.status);
      } else {
        a.ok = true;
        a.body = std::move(t->body);
      }
      // The id is copied because erase destroys the Transfer that holds it.
      const int id = t->id;
      ended.push_back({std::move(t->done), std::move(a)});
      impl_->drop(*t);
      impl_->transfers.erase(id);
    }
  }
  // Callbacks last: they may start or cancel transfers.
  for (auto& [done, answer] : ended)
    if (done) done(answer);
}
