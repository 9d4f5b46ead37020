#pragma once

#include <map>
#include <string>

namespace vosk {

// The application's small string settings that survive a restart ("lastNewsUrl", ...), kept
// in an XML file: <defaults><value key="...">text</value>...</defaults>. Changes stay in memory
// until synchronize writes the whole file atomically. Main thread only.
class UserDefaults {
  public:
    // The file "user_defaults.xml" in the documents folder, read at once.
    static UserDefaults& standard();
    static constexpr const char* kFileName = "user_defaults.xml";

    // Reads the file at path; a missing file is empty, a damaged one is empty after one
    // WARNING line (and is replaced at the next synchronize).
    explicit UserDefaults(std::string path);

    // The text under key; empty when there is none.
    std::string string(const std::string& key) const;
    void setString(const std::string& key, const std::string& value);
    void remove(const std::string& key);
    // Writes the values to the file; false after a WARNING line when it could not.
    bool synchronize();

    // The values of an XML text as the file holds them; false when it is not one.
    static bool parse(const std::string& text, std::map<std::string, std::string>& out);
    static std::string format(const std::map<std::string, std::string>& values);

    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::map<std::string, std::string> values_;
};

}  // namespace vosk
