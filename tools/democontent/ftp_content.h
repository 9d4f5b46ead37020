#pragma once

#include <string>

namespace vosk::tools::democontent {

// "ftp_commands.plist": the developer FTP server's command table, every verb it answers (in
// lower case) to its handler's name.
std::string ftpCommandsPlist();

}  // namespace vosk::tools::democontent
