#pragma once
// The tests' file system, mounted once for a suite in a fresh folder, unmounted after it. Needs
// VELORIN_TEST_FS, the server's path, defined by the build.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

class TestMount {
  public:
    TestMount() {
        if (access("/dev/fuse", R_OK | W_OK) != 0) {
            why_ = "no usable /dev/fuse";
            return;
        }
        char folder[] = "/tmp/velorin-fuse-XXXXXX";
        if (mkdtemp(folder) == nullptr) {
            why_ = "no temporary folder";
            return;
        }
        mountPoint_ = folder;
        server_ = fork();
        if (server_ == 0) {
            execl(VELORIN_TEST_FS, VELORIN_TEST_FS, folder, static_cast<char*>(nullptr));
            _exit(127);
        }
        if (!WaitForMount())
            why_ = "the test file system did not mount";
    }
    ~TestMount() {
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
        if (!mountPoint_.empty()) {
            umount2(mountPoint_.c_str(), MNT_DETACH); // left behind only if the server crashed
            rmdir(mountPoint_.c_str());
        }
    }
    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;

    bool Mounted() const { return why_.empty(); }
    const std::string& WhyNot() const { return why_; }
    std::string operator/(const char* name) const { return mountPoint_ + "/" + name; }

  private:
    bool WaitForMount() {
        struct stat status {};
        for (int i = 0; i < 1000; ++i) {
            if (stat((mountPoint_ + "/whole.bin").c_str(), &status) == 0)
                return true;
            if (waitpid(server_, nullptr, WNOHANG) == server_) {
                server_ = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::string mountPoint_;
    std::string why_;
    pid_t server_ = -1;
};

// A suite's fixture: the file system mounted once for the whole suite; each test is skipped, and
// says so loudly, where it could not be mounted.
class MountedSuite : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { mount_ = new TestMount; }
    static void TearDownTestSuite() {
        delete mount_;
        mount_ = nullptr;
    }
    void SetUp() override {
        if (!mount_->Mounted()) {
            std::fprintf(stderr, "\n*** FUSE TESTS NOT RUN: %s ***\n\n", mount_->WhyNot().c_str());
            GTEST_SKIP() << "FUSE tests not run: " << mount_->WhyNot();
        }
    }
    static const TestMount& Mount() { return *mount_; }

  private:
    static inline TestMount* mount_ = nullptr;
};
