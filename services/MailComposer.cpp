/*
 * Builds a mailto link and hands it to the system's URL opener. The address is checked character
 * by character, subject and body are percent-encoded, and an empty link stands for a refused
 * address, which send() reports as false.
 */
#include "services/MailComposer.h"

#include "platform/System.h"

std::string percentEncodeMail(std::string_view text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so that c >> 4 stays within 0 to 15; a negative char would index before the
        // start of kHex.
        unsigned char c = static_cast<unsigned char>(text[i]);
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else if (c == '\n' || c == '\r') {
            // One line break, whichever form it came in.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "%0D%0A";
        } else {
            out += '%';
            // High four bits first, then the low four: a space, 0x20, becomes "%20".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string buildMailto(std::string_view address, std::string_view subject, std::string_view body) {
    if (address.empty()) return {};
    // The address enters the link unencoded, so a "?" or "&" in it would be read as the start of
    // further fields.
    for (char c : address) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '@' || c == '.' || c == '-' || c == '_' || c == '+';
        if (!ok) return {};
    }
    std::string url = "mailto:";
    url += address;
    url += "?subject=";
    url += percentEncodeMail(subject);
    url += "&body=";
    url += percentEncodeMail(body);
    return url;
}

bool MailtoComposer::send(const std::string& address, const std::string& subject,
                          const std::string& body) {
    std::string url = buildMailto(address, subject, body);
    return !url.empty() && system_.openURL(url);
}
