// The words of the plugin stand-in's screens for parents, in English and in
// Chinese (simplified), chosen by the system language. Depends on nothing.
#pragma once

#include <string>

namespace plugin {

struct ConsentTexts {
  std::string title, body, accept, decline, note, privacyLink, protocolLink;
};

struct PageTexts {
  std::string title, body, close;
};

const ConsentTexts& consentTexts(bool chinese);
// page: 0 about, 1 privacy, 2 protocol (the order of plugin::Page).
const PageTexts& pageTexts(int page, bool chinese);

}  // namespace plugin
