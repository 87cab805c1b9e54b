#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings/host_history.h"
#include "core/startup/command_line.h"
#include "core/startup/leading_options.h"

namespace quill {
namespace {

struct Outcome {
    CommandLineResult result;
    std::string host;
    int port;
    int dialogCalls;
    bool tls;
};

// Runs ParseCommandLine on the arguments after the program name; the dialog
// answers dialogResult and, on OK, fills in a target of its own.
Outcome Parse(const std::vector<std::string>& arguments, bool dialogOk = true, bool tls = false) {
    std::vector<const char*> argv{"quillterm"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    ConnectionTarget target{"untouched", -5};
    int dialogCalls = 0;
    bool dialogSawTls = false;
    const CommandLineResult result = ParseCommandLine(static_cast<int>(argv.size()), argv.data(),
                                                      tls, false, target, [&](ConnectionTarget& t) {
                                                          ++dialogCalls;
                                                          dialogSawTls = t.Tls;
                                                          if (dialogOk) t = {"fromdialog", 2323};
                                                          return dialogOk;
                                                      });
    return {result, target.HostName, target.PortNumber, dialogCalls,
            dialogCalls > 0 ? dialogSawTls : target.Tls};
}

void ExpectTarget(const std::vector<std::string>& arguments, const std::string& host, int port,
                  bool tls = false, bool tlsOption = false) {
    const Outcome outcome = Parse(arguments, true, tlsOption);
    EXPECT_EQ(outcome.result, CommandLineResult::TargetKnown) << arguments[0];
    EXPECT_EQ(outcome.host, host) << arguments[0];
    EXPECT_EQ(outcome.port, port) << arguments[0];
    EXPECT_EQ(outcome.tls, tls) << arguments[0];
    EXPECT_EQ(outcome.dialogCalls, 0);
}

void ExpectError(const std::vector<std::string>& arguments, bool tlsOption = false) {
    const Outcome outcome = Parse(arguments, true, tlsOption);
    EXPECT_EQ(outcome.result, CommandLineResult::Error) << (arguments.empty() ? "" : arguments[0]);
    EXPECT_EQ(outcome.host, "untouched");
    EXPECT_EQ(outcome.port, -5);
    EXPECT_FALSE(outcome.tls);
    EXPECT_EQ(outcome.dialogCalls, 0);
}

TEST(ParseCommandLine, NoArgumentsAsksTheConnectDialog) {
    const Outcome ok = Parse({}, true);
    EXPECT_EQ(ok.result, CommandLineResult::TargetKnown);
    EXPECT_EQ(ok.host, "fromdialog");
    EXPECT_EQ(ok.port, 2323);
    EXPECT_EQ(ok.dialogCalls, 1);

    const Outcome cancelled = Parse({}, false);
    EXPECT_EQ(cancelled.result, CommandLineResult::DialogCancelled);
    EXPECT_EQ(cancelled.host, "untouched");
    EXPECT_EQ(cancelled.dialogCalls, 1);
}

TEST(ParseCommandLine, OneArgumentIsAHostWithAnOptionalPort) {
    ExpectTarget({"myhost"}, "myhost", 23);
    ExpectTarget({"myhost:"}, "myhost", 23);
    ExpectTarget({"myhost:2323"}, "myhost", 2323);
    ExpectTarget({"myhost:99:5"}, "myhost", 99);
    ExpectTarget({":23"}, "23", 23);
    ExpectTarget({"myhost:abc"}, "myhost", 0);
    ExpectTarget({"myhost: 42x"}, "myhost", 42);
    ExpectTarget({"myhost:-1"}, "myhost", -1);
    ExpectTarget({"myhost:99999999999"}, "myhost", 2147483647);
    ExpectTarget({"10.0.0.1:8023"}, "10.0.0.1", 8023);
}

TEST(ParseCommandLine, TwoArgumentsTakeTheFirstWhole) {
    ExpectTarget({"myhost:23", "24"}, "myhost:23", 24);
    ExpectTarget({"myhost", "2323"}, "myhost", 2323);
    ExpectTarget({"::1", "23"}, "::1", 23);
    ExpectTarget({"myhost", "abc"}, "myhost", 0);
    ExpectTarget({"myhost", ""}, "myhost", 0);
}

TEST(ParseCommandLine, RefusesWhatCannotBeATarget) {
    ExpectError({"a", "b", "c"});
    ExpectError({"a", "b", "c", "d"});
    ExpectError({":"});
    ExpectError({":::"});
    ExpectError({std::string(100, 'h')});
    ExpectError({std::string(100, 'h') + ":23"});
    ExpectError({std::string(100, 'h'), "23"});
}

TEST(ParseCommandLine, HostOfNinetyNineCharactersIsAccepted) {
    const std::string host(99, 'h');
    ExpectTarget({host}, host, 23);
    ExpectTarget({host + ":24"}, host, 24);
    ExpectTarget({":" + host + ":" + std::string(200, '9')}, host, 2147483647);
    ExpectTarget({host, "25"}, host, 25);
}

TEST(ParseCommandLine, AnArgumentThatIsWhollyAnIpv6AddressIsTheHostOnPort23) {
    ExpectTarget({"::1"}, "::1", 23);
    ExpectTarget({"2001:db8::5"}, "2001:db8::5", 23);
    ExpectTarget({"::1:2323"}, "::1:2323", 23);  // an address itself, not a port
    ExpectTarget({"::ffff:192.0.2.7"}, "::ffff:192.0.2.7", 23);
    ExpectError({"::"});
}

// Two or more colons and no address: a zone id or a port after "::" is
// refused, a port with more after it ("myhost:99:5") keeps the colon rule.
TEST(ParseCommandLine, AMalformedIpv6AddressIsAnError) {
    for (const std::string bad : {"fe80::1%lo", "fe80:0:0:0:0:0:0:1%eth0", "1::2::3", "myhost::23",
                                  "::myhost::7", "myhost:abc:1"}) {
        ExpectError({bad});
    }
    ExpectTarget({":myhost:23:x"}, "myhost", 23);
}

TEST(ParseCommandLine, BracketedIpv6AddressWithOrWithoutAPort) {
    ExpectTarget({"[::1]"}, "::1", 23);
    ExpectTarget({"[::1]:2323"}, "::1", 2323);
    ExpectTarget({"[2001:db8::5]:0"}, "2001:db8::5", 0);
    ExpectTarget({"[::1]:65535"}, "::1", 65535);
    // As a second argument the port keeps the rule of "host port".
    ExpectTarget({"[::1]", "2323"}, "::1", 2323);
    ExpectTarget({"[::1]", "abc"}, "::1", 0);
}

TEST(ParseCommandLine, BracketsHoldOnlyAnIpv6AddressFollowedByNothingOrADecimalPort) {
    for (const std::string bad : {"[::1", "[::1]x", "[]:23", "[name]:23", "[::1]:", "[127.0.0.1]",
                                  "[fe80::1%eth0]", "[::1]:23x", "[::1]x23", "[::1]:+23",
                                  "[::1]:-1", "[::1]:65536", "[[::1]]", "[::1]:[::1]"}) {
        ExpectError({bad});
    }
    ExpectError({"[name]", "23"});
    ExpectError({"[::1]:23", "24"});
    // An overlong literal is refused as an overlong host is.
    std::string overlong = "[";
    for (int i = 0; i < 50; ++i) overlong += "0:";
    ExpectError({overlong + ":1]"});
    ExpectError({overlong + ":1]", "23"});
}

TEST(ParseCommandLine, TelnetUrlGivesHostAndPort) {
    ExpectTarget({"telnet://127.0.0.1"}, "127.0.0.1", 23);
    ExpectTarget({"TELNET://Host.Example:2323/"}, "Host.Example", 2323);
    ExpectTarget({"Telnet://guest@host"}, "host", 23);
    ExpectTarget({"telnet://guest:secret@host:24/"}, "host", 24);
    ExpectTarget({"telnet://a@b@host:25"}, "host", 25);
    ExpectTarget({"telnet://[::1]:2323/"}, "::1", 2323);
    ExpectTarget({"telnet://[::1]"}, "::1", 23);
    ExpectTarget({"telnet://host:00023"}, "host", 23);
    const std::string host(99, 'h');
    ExpectTarget({"telnet://" + host + ":7"}, host, 7);
    // Without "//" it is no URL: host "telnet" on port 23.
    ExpectTarget({"telnet:23"}, "telnet", 23);
}

TEST(ParseCommandLine, MalformedTelnetUrlIsAnError) {
    for (const std::string bad :
         {"telnet://",        "telnet://:23",        "telnet://guest@",     "telnet://guest@:23",
          "telnet:///",       "telnet://host:",      "telnet://host:abc",   "telnet://host:+23",
          "telnet://host:-1", "telnet://host:65536", "telnet://host:23:24", "telnet://host/path",
          "telnet://host//",  "telnet://host?x",     "telnet://host#x",     "telnet://::1",
          "telnet://[::1",    "telnet://[name]",     "telnet://[::1]x",     "telnet://[::1]x23"}) {
        ExpectError({bad});
    }
    // Not a host: a name is letters, digits, '-' and '.'.
    for (const std::string bad :
         {"telnet://my host", "telnet://host\x01", "telnet://ho\\st", "telnet://h%6fst",
          "telnet://host_1", "telnet://u@h%20:23", "telnet://h\xc3\xa9"}) {
        ExpectError({bad});
    }
    ExpectTarget({"telnet://a-b.9:23"}, "a-b.9", 23);
    ExpectError({"telnet://" + std::string(100, 'h')});
}

TEST(ParseCommandLine, TelnetsUrlIsTelnetOverTlsOnPort992UnlessGiven) {
    ExpectTarget({"telnets://host"}, "host", 992, true);
    ExpectTarget({"TelnetS://guest@Host.Example:2323/"}, "Host.Example", 2323, true);
    ExpectTarget({"telnets://[::1]"}, "::1", 992, true);
    ExpectTarget({"telnets://[::1]:23"}, "::1", 23, true);
    // As strict as a telnet link.
    for (const std::string bad : {"telnets://", "telnets://host:", "telnets://host:65536",
                                  "telnets://host/path", "telnets://host_1", "telnets://::1"}) {
        ExpectError({bad});
    }
    // Without "//" it is a host and a port, in clear text.
    ExpectTarget({"telnets:992"}, "telnets", 992);
}

TEST(ParseCommandLine, TheTlsOptionTakesEveryFormOverTlsWithItsOwnDefaultPort) {
    ExpectTarget({"myhost"}, "myhost", 992, true, true);
    ExpectTarget({"myhost:2323"}, "myhost", 2323, true, true);
    ExpectTarget({"myhost", "23"}, "myhost", 23, true, true);
    ExpectTarget({"::1"}, "::1", 992, true, true);
    ExpectTarget({"[::1]"}, "::1", 992, true, true);
    ExpectTarget({"telnet://host"}, "host", 992, true, true);
    ExpectError({"telnet://host:x"}, true);
    // The Connect dialog is told, so it can offer the TLS port.
    const Outcome dialog = Parse({}, true, true);
    EXPECT_EQ(dialog.dialogCalls, 1);
    EXPECT_TRUE(dialog.tls);
}

// Raw TCP comes from the option, whatever the form, or from a raw:// or
// raws:// link; the history keeps it as such a link, port 23 included.
TEST(ParseCommandLine, RawTcpFromTheOptionOrARawLink) {
    struct Case {
        std::vector<std::string> arguments;
        bool rawOption;
        bool tlsOption;
        std::string host;
        int port;
        bool tls;
        bool raw;
    };
    for (const Case& c : std::vector<Case>{
             {{"myhost", "7000"}, true, false, "myhost", 7000, false, true},
             {{"[::1]:7000"}, true, true, "::1", 7000, true, true},
             {{"raw://console.example:7001"}, false, false, "console.example", 7001, false, true},
             {{"RAWS://[::1]:7002/"}, false, false, "::1", 7002, true, true},
             {{"telnet://h:24"}, false, false, "h", 24, false, false},
         }) {
        std::vector<const char*> argv{"quillterm"};
        for (const std::string& argument : c.arguments) argv.push_back(argument.c_str());
        ConnectionTarget target;
        ASSERT_EQ(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), c.tlsOption,
                                   c.rawOption, target, [](ConnectionTarget&) { return false; }),
                  CommandLineResult::TargetKnown)
            << c.arguments[0];
        EXPECT_EQ(target.HostName, c.host);
        EXPECT_EQ(target.PortNumber, c.port);
        EXPECT_EQ(target.Tls, c.tls) << c.arguments[0];
        EXPECT_EQ(target.Raw, c.raw) << c.arguments[0];

        const std::optional<ConnectionTarget> read = ParseHostEntry(HostEntryText(target));
        ASSERT_TRUE(read) << HostEntryText(target);
        EXPECT_EQ(read->Raw, target.Raw) << HostEntryText(target);
        EXPECT_EQ(read->Tls, target.Tls) << HostEntryText(target);
        EXPECT_EQ(read->PortNumber, target.PortNumber);
    }
    EXPECT_EQ(HostEntryText({"host", 23, false, true}), "raw://host:23");
    EXPECT_EQ(HostEntryText({"::1", 7, true, true}), "raws://[::1]:7");
    EXPECT_FALSE(ParseHostEntry("raw://host:x"));
    // The dialog is told of the option too.
    ConnectionTarget fromDialog;
    const char* const argv[] = {"quillterm"};
    bool dialogSawRaw = false;
    ParseCommandLine(1, argv, false, true, fromDialog, [&](ConnectionTarget& t) {
        dialogSawRaw = t.Raw;
        return false;
    });
    EXPECT_TRUE(dialogSawRaw);
}

// A history entry connects the way its target was reached; a port-23 clear
// text entry is the bare host, as it always was.
TEST(HostEntry, ReadsBackAsTheTargetItWasWrittenFrom) {
    for (const ConnectionTarget& target :
         {ConnectionTarget{"host", 992, true}, ConnectionTarget{"host", 23, true},
          ConnectionTarget{"::1", 2323, true}, ConnectionTarget{"10.0.0.1", 2323, false},
          ConnectionTarget{"2001:db8::5", 0, false}}) {
        const std::string entry = HostEntryText(target);
        const std::optional<ConnectionTarget> read = ParseHostEntry(entry);
        ASSERT_TRUE(read) << entry;
        EXPECT_EQ(read->HostName, target.HostName) << entry;
        EXPECT_EQ(read->PortNumber, target.PortNumber) << entry;
        EXPECT_EQ(read->Tls, target.Tls) << entry;
    }
    EXPECT_EQ(HostEntryText({"host", 992, true}), "telnets://host:992");
    EXPECT_EQ(HostEntryText({"::1", 2323, false}), "[::1]:2323");
    EXPECT_EQ(HostEntryText({"host", 23, false}), "host");
    EXPECT_EQ(HostEntryText({"::1", 23, false}), "::1");
    // What says nothing about the port, or is malformed, is left to the caller.
    for (const std::string plain : {"host", "::1", "[::1]", "fe80::1:23", "my host:23",
                                    "telnets://host:x", "[::1]:", "host:"}) {
        EXPECT_FALSE(ParseHostEntry(plain)) << plain;
    }
}

struct Taken {
    bool error;
    std::string file;
    bool tls;
    std::vector<std::string> rest;
    bool raw;
};

Taken Take(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv{"quillterm"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    const LeadingOptions taken = TakeLeadingOptions(static_cast<int>(argv.size()), argv.data());
    return {
        taken.error, taken.file.value_or("-"), taken.tls, {taken.rest.begin(), taken.rest.end()},
        taken.raw};
}

TEST(TakeLeadingOptions, ScriptAndTlsInEitherOrderBeforeTheHost) {
    using Rest = std::vector<std::string>;
    const Taken tlsFirst = Take({"--tls", "--script", "a.qs", "host", "992"});
    EXPECT_FALSE(tlsFirst.error);
    EXPECT_TRUE(tlsFirst.tls);
    EXPECT_EQ(tlsFirst.file, "a.qs");
    EXPECT_EQ(tlsFirst.rest, (Rest{"quillterm", "host", "992"}));

    const Taken scriptFirst = Take({"--script", "--tls", "--tls", "host"});
    EXPECT_FALSE(scriptFirst.error);
    EXPECT_TRUE(scriptFirst.tls);
    EXPECT_EQ(scriptFirst.file, "--tls");
    EXPECT_EQ(scriptFirst.rest, (Rest{"quillterm", "host"}));

    const Taken none = Take({"host", "--tls"});
    EXPECT_FALSE(none.error);
    EXPECT_FALSE(none.tls);
    EXPECT_EQ(none.file, "-");
    EXPECT_EQ(none.rest, (Rest{"quillterm", "host", "--tls"}));

    const Taken raw = Take({"--raw", "--tls", "host", "7000"});
    EXPECT_FALSE(raw.error);
    EXPECT_TRUE(raw.raw);
    EXPECT_TRUE(raw.tls);
    EXPECT_EQ(raw.rest, (Rest{"quillterm", "host", "7000"}));
    EXPECT_FALSE(tlsFirst.raw);
    EXPECT_TRUE(Take({"--raw", "--raw", "host"}).error);

    EXPECT_TRUE(Take({"--tls", "--script"}).error);
    EXPECT_TRUE(Take({"--tls", "--tls", "host"}).error);
    EXPECT_TRUE(Take({"--script", "a", "--script", "b", "host"}).error);
}

}  // namespace
}  // namespace quill
