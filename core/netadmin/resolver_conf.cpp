/*
 * Reads resolv.conf text line by line into the name servers and the domain name. Unknown keywords,
 * lines with fewer than two words, and name servers that are not IPv4 are ignored.
 */
#include "netadmin/resolver_conf.h"
#include "common/ipv4.h"

namespace kalto {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The blank-separated words of one line, up to a comment.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && blank(line[i])) ++i;
        // A comment mark counts only at the start of a word: "a#b" stays one word, while "x # y"
        // ends after x.
        if (i >= line.size() || line[i] == '#' || line[i] == ';') break;
        const size_t start = i;
        while (i < line.size() && !blank(line[i])) ++i;
        out.push_back(line.substr(start, i - start));
    }
    return out;
}

} // namespace

ResolverSettings parseResolverConf(std::string_view text) {
    ResolverSettings settings;
    std::string search;
    size_t start = 0;
    // The <= lets a last line without a newline be read; the empty tail after a final newline
    // yields no words.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const auto line = words(text.substr(start, end - start));
        start = end + 1;
        if (line.size() < 2) continue;
        if (line[0] == "nameserver") {
            if (const auto server = ipv4FromText(line[1])) settings.nameServers.push_back(*server);
        } else if (line[0] == "domain") {
            // A later domain or search line replaces an earlier one, and only the first word after
            // search is kept, so "search lab.example corp" gives lab.example.
            settings.domainName = std::string(line[1]);
        } else if (line[0] == "search") {
            search = std::string(line[1]);
        }
    }
    // The search entry is used only when no domain line gave a name.
    if (settings.domainName.empty()) settings.domainName = search;
    return settings;
}

} // namespace kalto
