// The problem-report mail, behind one interface so a phone or web backend only adds an
// implementation. The desktop one opens a mailto link (RFC 6068) with the platform's URL
// opener; nothing goes through a shell.
#pragma once

#include <string>
#include <string_view>

class SystemInfo;

class MailComposer {
public:
    virtual ~MailComposer() = default;
    // Opens a new, unsent mail; returns whether the mail app could be asked.
    virtual bool send(const std::string& address, const std::string& subject,
                      const std::string& body) = 0;
};

class MailtoComposer : public MailComposer {
public:
    explicit MailtoComposer(SystemInfo& system) : system_(system) {}
    bool send(const std::string& address, const std::string& subject,
              const std::string& body) override;

private:
    SystemInfo& system_;
};

// Percent-encodes every byte of UTF-8 text except the unreserved characters of RFC 3986
// (letters, digits, "-", ".", "_", "~"); a line break becomes "%0D%0A" as RFC 6068 asks.
std::string percentEncodeMail(std::string_view text);
// "mailto:" + address + "?subject=…&body=…"; an address with anything but the characters of
// a plain address (letters, digits, "@", ".", "-", "_", "+") gives "".
std::string buildMailto(std::string_view address, std::string_view subject, std::string_view body);
