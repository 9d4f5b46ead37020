#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace vosk {

// The text LIST sends for an open folder: "total N" and CR LF, then one line per entry not
// starting with ".", by name: type and permissions, entry count (width 5), owner and group
// (width 12), size (width 10), the local modification time as "%b %d %H:%M" in the C locale,
// the name. Entries are looked at through the folder's descriptor, links never followed.
// It is made a few entries at a time, so that a large folder never holds up a frame: each
// step looks at or writes at most the entries it is given.
class FtpListing {
  public:
    // Reads the folder's names now; the folder must stay open while the listing is made.
    explicit FtpListing(int folder);

    // The next part of the text after looking at or writing at most `entries` entries (more
    // than 0); empty while only entries were looked at. done() once the whole text was given.
    std::string next(size_t entries);
    bool done() const { return totalWritten_ && written_ == found_.size(); }

    FtpListing(const FtpListing&) = delete;
    FtpListing& operator=(const FtpListing&) = delete;

  private:
    struct Found {
        const std::string* name;
        struct stat st;
    };
    std::string line(const Found& entry);
    const std::string& ownerName(uid_t uid);
    const std::string& groupName(gid_t gid);

    int folder_;
    std::vector<std::string> names_;
    size_t looked_ = 0;
    std::vector<Found> found_;
    size_t written_ = 0;
    bool totalWritten_ = false;
    // Names of owners and groups, looked up once per listing.
    std::map<uid_t, std::string> owners_;
    std::map<gid_t, std::string> groups_;
};

// The whole text of FtpListing at once.
std::string ftpListing(int folder);

}  // namespace vosk
