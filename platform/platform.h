// The distribution channel the app was built for ("huawei" for the boot's
// store), as the start-up services and the about page read it. Depends on
// nothing; main thread only.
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
