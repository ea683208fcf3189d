#pragma once

#include <string>

#include <sys/types.h>

// A child process that exchanges two names (renameat2 with RENAME_EXCHANGE) in a loop for as
// long as the object lives. The constructor returns once the child has made its first exchange.
class SwappingProcess {
  public:
    SwappingProcess(const std::string& a, const std::string& b);
    ~SwappingProcess();
    SwappingProcess(const SwappingProcess&) = delete;
    SwappingProcess& operator=(const SwappingProcess&) = delete;

  private:
    pid_t pid_ = -1;
};
