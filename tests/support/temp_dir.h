#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

// The whole file as bytes ("" when it does not exist).
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh directory for one test, removed with everything in it afterwards.
class TempDir {
  public:
    // A short name of its own (tests show paths on the screen): create_directory fails on one
    // that exists, so a clash draws another name.
    TempDir() {
        static constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyz0123456789";
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = "callsieve-";
            for (int i = 0; i < 6; ++i) {
                name += letters[random() % letters.size()];
            }
            root_ = std::filesystem::temp_directory_path() / name;
            if (std::filesystem::create_directory(root_)) {
                std::filesystem::permissions(root_, std::filesystem::perms::owner_all);
                return;
            }
        }
        throw std::runtime_error("no fresh temporary directory");
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string path(std::string_view name) const { return (root_ / name).string(); }

    // Writes the bytes to a file in the directory and returns its path.
    std::string write(std::string_view name, std::string_view bytes) const {
        std::string file = path(name);
        std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return file;
    }

    std::string read(std::string_view name) const { return readFile(path(name)); }

    bool exists(std::string_view name) const { return std::filesystem::exists(path(name)); }

  private:
    std::filesystem::path root_;
};
