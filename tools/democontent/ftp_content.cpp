/*
 * Builds the developer FTP server's command table as an XML property list and registers it as the
 * "ftp" content part, which writes it to ftp_commands.plist in the given folder.
 */
#include "tools/democontent/ftp_content.h"

#include <utility>

#include "tools/democontent/content_parts.h"

namespace vosk::tools::democontent {

namespace {

// Each pair is a lower-case verb and its handler's name; the table's order is the order of the
// keys in the output.
const std::pair<const char*, const char*> kCommands[] = {
    {"user", "doUser"}, {"pass", "doPass"}, {"quit", "doQuit"}, {"syst", "doSyst"},
    {"stat", "doStat"}, {"feat", "doFeat"}, {"noop", "doNoop"}, {"opts", "doOpts"},
    {"type", "doType"}, {"pwd", "doPwd"},   {"cwd", "doCwd"},   {"cdup", "doCdUp"},
    {"mkd", "doMkdir"}, {"list", "doList"}, {"nlst", "doNlst"}, {"mlst", "doMlst"},
    {"retr", "doRetr"}, {"stor", "doStor"}, {"dele", "doDele"}, {"size", "doSize"},
    {"rnfr", "doRnfr"}, {"rnto", "doRnto"}, {"port", "doPort"}, {"lprt", "doLprt"},
    {"eprt", "doEprt"}, {"pasv", "doPasv"}, {"epsv", "doEpsv"},
};

}  // namespace

std::string ftpCommandsPlist() {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n<dict>\n";
    // Verb and handler are pasted into the XML as they stand, so each must be plain text without
    // XML's reserved characters.
    for (const auto& [verb, handler] : kCommands)
        text += std::string("\t<key>") + verb + "</key>\n\t<string>" + handler + "</string>\n";
    return text + "</dict>\n</plist>\n";
}

// The developer FTP server's command table.
const RegisterPart<WriteFiles> kFtpPart("ftp", [](const std::string& folder) {
    // The part reports whatever writeFile returns for this one file.
    return writeFile(folder + "/ftp_commands.plist", ftpCommandsPlist());
});

}  // namespace vosk::tools::democontent
