/*
 * Checks how scripts build and read binary messages through Protocal, without a socket. Writing
 * tests start a message with WriteBegin and compare the bytes in the shared write buffer; reading
 * tests push a message through ProtocalAnalyze::OnRecv and let the script read it from the shared
 * read buffer. Both buffers and their positions are static, so each case has to begin a message or
 * receive one first.
 */
#include <random>

#include "net/Protocal.h"
#include "script_api/net/NetScriptTest.h"

namespace ferro {
namespace {

using namespace std::string_literals;

class ProtocalTest : public NetScriptTest {
protected:
    ProtocalTest() { Run("P = Protocal"); }

    /// The fields of the message being built.
    static std::string Written() {
        // The first four bytes hold the id given to WriteBegin and are skipped.
        const ByteView message = ByteView(Protocal::g_write_msg.elements).first(Protocal::g_cur_write_length);
        return fmt::format("{:02X}", fmt::join(message.subspan(4), ""));
    }

    // Delivers the fields as message 9 on connection 1, which also makes OnNetRecv note an event.
    static void Receive(const std::string& fields) { ProtocalAnalyze::OnRecv(1, AsBytes("\x09\0\0\0"s + fields)); }
};

TEST_F(ProtocalTest, LaysOutFields) {
    folders.writable.Write("note.txt", "abc");
    // The answer of a format call that succeeds counts the format characters used, digits
    // included: 'ihs8' gives 4 for three values. Numbers are cut to their field: in 'ICcH', 300
    // becomes 2C (300 - 256 = 44), -1.9 becomes FF (-1) and 65537 becomes 0100. Text too long for
    // its field leaves zeros, as 'abcde' does in s4.
    const struct {
        const char *call, *answer, *bytes, *logged = nullptr;
    } cases[] = {
        {"WriteFMT('ihs8', 7, -2, 'ab')", "4", "07000000FEFF6162000000000000"},
        {"WriteFMT('s4s2C', 'abcde', 'xy', 1)", "5", "00000000787901"},
        {"WriteFMT('ICcH', -1, 300, -1.9, 65537)", "4", "FFFFFFFF2CFF0100"},
        {"WriteFMT('IlL', 4e9, -2, 2^63)", "3", "00286BEEFEFFFFFFFFFFFFFF0000000000000080"},
        {"WriteFMT('fdCC', 1.5, 1.5, nil, 0/0)", "4", "0000C03F000000000000F83F0000"},
        {"WriteFMT('CCC', 1)", "1", "01"},
        {"WriteFMT('CqC', 1, 2, 3)", "1", "01"},
        {"WriteFMT('FFF', '', 'absent', 'note.txt')", "3", "0000000003000000616263"},
        {"WriteFMT('Csq', 1, 'a')", "0", "01", "ERROR: pwrite_fmt param s has error format"},
        {"WriteFMT('Cs', 1, 'a')", "1", "01", "Protocal 5  WriteFMT error : "},
        {"WriteFMT('Cs131068', 1, 'a')", "1", "01", "does not fit"},
        {"WriteFMT('s99999999999999', 'a')", "0", "", "does not fit"},
        {"WriteFmt('CCFs3', {2.5, '3.5', 'note.txt', 'é'})", "5", "0204C3A900"},
        {"WriteFmt('CCC', 255, 256, 1)", "1", "FF", "Protocal 5  WriteFmt error : "},
        {"WriteFmt('C', 'many')", "0", "", "no number"},
        {"WriteShort(-2)", "1", "FEFF"},
        {"WriteUchar(3, 4)", "1", "03", "no overload for method 'Protocal.WriteUchar' takes '2' arguments"},
        {"WriteString('ab', 3)", "true", "616200"},
        {"WriteString('abcd', 3)", "false", "000000"},
        {"WriteFileHelp('note.txt')", "1", "03000000616263"},
    };
    // WriteBegin starts every case afresh. A field that fails leaves the ones before it in place,
    // so 'Cs' still shows 01. A case without `logged` must log no error.
    for (const auto& [call, answer, bytes, logged] : cases) {
        log.Clear();
        EXPECT_EQ(Run("P.WriteBegin(5) return P."s + call), answer) << call;
        EXPECT_EQ(Written(), bytes) << call;
        EXPECT_TRUE(logged ? log.Has(logged) : log.Errors().empty()) << call;
    }
}

TEST_F(ProtocalTest, ReadsFields) {
    // The order of the first two cases matters: the second message has one byte, and the rest of
    // its 'i' must read as zero although the first filled that place with FF. Text from s4 ends at
    // its zero byte but still uses four bytes, so the C after it reads 7; ReadString(4) keeps all
    // four.
    const struct {
        std::string fields;
        const char *call, *answer, *logged = nullptr;
    } cases[] = {
        {std::string(18, '\xFF'), "P.ReadFMT('cChHiIi')", "-1 255 -1 65535 -1 4294967295 -1"},
        {"\x05", "P.ReadFMT('ilqi')", "5 0"},  // Nothing is left of the longer message before it.
        {"a\0bc\x07"s, "P.ReadFMT('s4C')", "a 7"},
        {"a\0bc"s, "#P.ReadString(4), P.g_read_msg_length", "4 8"},
        {"\x01\x02", "select('#', P.ReadUchar(12345)), P.m_reader_byte, P.ReadUchar(), P.m_reader_byte", "0 1 2 1"},
        {"\x01", "P.ReadInt(1, 2)", "", "invalid arguments to method: Protocal.ReadInt"},
        {"\x01", "P.ReadFMT('Cs131068C')", "1", " ID 9"},
        {"\x01\x04\0\0\0abc"s, "P.ReadFMT('CF')", "1", "past the end of the message"},
        {"", "coroutine.wrap(function() return select('#', P.ReadFMT(('C'):rep(5000))) end)()", "5000"},
    };
    for (const auto& [fields, call, answer, logged] : cases) {
        log.Clear();
        Receive(fields);
        EXPECT_EQ(Run("return "s + call), answer) << call;
        EXPECT_TRUE(logged ? log.Has(logged) : log.Errors().empty()) << call;
    }
}

TEST_F(ProtocalTest, DeliversMessagesUpToTheLimit) {
    // With the four id bytes this is exactly the limit, and the next message is one byte over it.
    // The last byte, at index 131071, is still 'x' (120), so the refused message neither raised an
    // event nor touched the buffer.
    Receive(std::string(Protocal::kMaxMessageSize - 4, 'x'));
    Receive(std::string(Protocal::kMaxMessageSize - 3, 'y'));
    EXPECT_EQ(Run("return #events, events[1], P.g_read_msg[131071]"), "1 message 9 1 120");
}

TEST_F(ProtocalTest, SavesEachReceivedFileUnderItsOwnName) {
    // Two files, each a four-byte length and its content, then the number 7.
    const std::string fields = "\x03\0\0\0one\x03\0\0\0two\x07"s;
    Receive(fields);
    EXPECT_EQ(Run("first, second, number = P.ReadFMT('FFC') return number"), "7");
    EXPECT_EQ(folders.writable.Read(Run("return first")), "one");
    EXPECT_EQ(folders.writable.Read(Run("return second")), "two");

    // Receiving again puts the read position back at the first file.
    Receive(fields);
    // The returned name leaves out the save folder, which is why "voice/" is put in front below.
    const std::string name = Run("P.SetFileSavePath('voice') P.SetFileSaveFormate('amr') return P.ReadFileHelp()");
    EXPECT_THAT(name, testing::MatchesRegex("file_[0-9]+\\.amr"));
    EXPECT_EQ(folders.writable.Read("voice/" + name), "one");
}

// Throws random formats, values and positions at the readers and writers. Scripts can set both
// positions themselves, so values before, at and past the ends of the buffers are tried; 4, the
// place just after the id, is listed three times to come up more often.
TEST_F(ProtocalTest, StaysInsideItsBuffersWhateverItIsGiven) {
    EngineLog::SetConsoleEnabled(false);
    Run(R"(
        local codes = {"c", "C", "h", "H", "i", "I", "l", "L", "f", "d", "F", "s", "s0", "s9", "s70000", "?"}
        local values = {0, -1, 1e300, -1/0, 0/0, 2^63, "", "text", true, {}}
        local positions = {-5, 4, 4, 4, 131069, 131072, 2^31}
        local function any(list) return list[math.random(#list)] end
        function round()
            local format, arguments = "", {}
            for i = 1, math.random(8) do format, arguments[i] = format .. any(codes), any(values) end
            P.g_read_msg_length = any(positions)
            P.ReadFMT(format)
            P.ReadString(any(positions))
            P.g_cur_write_length = any(positions)
            P.WriteFMT(format, unpack(arguments))
            P.WriteFmt(format, arguments)
            P.Send(1)
            P.WriteBegin(any(values))
        end
    )");
    // A fixed seed gives the same received bytes on each run.
    std::mt19937 random(1);
    for (int i = 0; i < 300; ++i) {
        std::string fields(random() % 64, 0);
        // About half the bytes are zero, so that small lengths and ends of text turn up among the
        // noise.
        for (char& byte : fields) byte = static_cast<char>(random() % 2 ? random() : 0);
        Receive(fields);
        // The closing WriteBegin must leave just the four-byte id, whatever came before. A script
        // error would give another text and stop the test here.
        ASSERT_EQ(Run("round() return P.g_cur_write_length"), "4");
    }
}

}  // namespace
}  // namespace ferro
