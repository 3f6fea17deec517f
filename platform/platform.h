// The distribution channel the app was built for: the boot stores "huawei"
// before it asks for consent (and hands the same name to the start-up
// services itself). Depends on nothing; main thread only.
#pragma once

#include <string>

class Platform {
 public:
  static void Init(const std::string& c) { channel = c; }
  // "" until Init has run.
  static const std::string& Current() { return channel; }

 private:
  static inline std::string channel;
};
