/*
 * Builds the list of destinations once and hands out a reference to it. Three small helpers each
 * fill a row for one kind of destination, so the table states only what differs between rows. Row
 * order matters: the menu builder walks the rows from first to last and opens a new submenu when
 * the submenu text changes, so rows of one submenu must stand together.
 */
#include "resources/DestinationTable.h"

#include "core/Commands.h"

namespace varko {

namespace {

// A null submenu makes the row an item of the destination popup itself, as for the print manager.
// Purpose 0 and a null proposed name are written out just to reach lineBefore, the last member.
TDestinationRow Port(const char* submenu, int command, const char* text, const char* switchText,
                     bool lineBefore = false)
{
    return {submenu, command, text, switchText, DestinationKind::Port, 0, nullptr, lineBefore};
}

// The submenu text is fixed here, so these rows share one submenu as long as they stay adjacent.
// Members left out of the braces take the defaults of TDestinationRow, so no line is drawn above
// them.
TDestinationRow DelayedPort(int command, const char* text, const char* switchText)
{
    return {"&Direct Parallel Port, delay ", command, text, switchText, DestinationKind::DelayedPort};
}

// The prefix is stored as switchText and is only the front of the final switch. The single and the
// separate files share "/D", so the purpose, 1 against 3, is what tells those two rows apart
// besides the command.
TDestinationRow BinaryFile(int command, const char* text, const char* prefix, int purpose, const char* proposed)
{
    return {nullptr, command, text, prefix, DestinationKind::BinaryFile, purpose, proposed};
}

} // namespace

const std::vector<TDestinationRow>& DestinationTable()
{
    // Each submenu text is kept in one constant because rows are grouped by comparing it: one
    // differing character would split a submenu in two.
    constexpr const char* lptFlow = "Continuous Flow L&PTx:";
    constexpr const char* parallelFlow = "Continuous &Flow Parallel Port, delay";
    constexpr const char* lpt = "&LPTx:";
    constexpr const char* bios = "&BIOS printer:";
    constexpr const char* biosFlow = "C&ontinuous Flow BIOS Printer:";
    constexpr const char* com = "&COMx:";
    constexpr const char* comFlow = "Continuous Flow CO&Mx:";
    constexpr const char* rtsFlow = "Co&nt Flow Serial Port (RTS/CTS)";
    constexpr const char* rts = "Serial Port (&RTS/CTS):";
    constexpr const char* xon = "Serial Port (&xon/xoff):";
    // The COM ports keep their old numbers, out of order: COM1 is 510, COM2 602, COM3 509, COM4 604.
    static const std::vector<TDestinationRow> rows{
        BinaryFile(CM_DEST_APPENDED_BINARY, "&Appended Binary File ", "/D+", 2, "OUTPUT.BIN"),
        BinaryFile(CM_DEST_SEPARATE_BINARY, "S&eparate Binary Files", "/D", 3, "OUTPUT.000"),
        BinaryFile(CM_DEST_SINGLE_BINARY, "&Single Binary File", "/D", 1, "OUTPUT.BIN"),

        Port(lptFlow, 615, "port &1", "/D1*", true),
        Port(lptFlow, 616, "port &2", "/D2*"),
        Port(lptFlow, 617, "port &3", "/D3*"),
        // These carry no delay, whatever their submenu says.
        Port(parallelFlow, 629, "port &1", "/DP1*"),
        Port(parallelFlow, 630, "port &2", "/DP2*"),
        Port(parallelFlow, 631, "port &3", "/DP3*"),
        DelayedPort(625, "port &1", "/DP1"),
        DelayedPort(626, "port &2", "/DP2"),
        DelayedPort(627, "port &3", "/DP3"),
        Port(lpt, 116, "LPT&1:", "/DLPT1"),
        Port(lpt, 117, "LPT&2:", "/DLPT2"),
        Port(lpt, 118, "LPT&3:", "/DLPT3"),

        Port(bios, 500, "port &1", "/D1", true),
        Port(bios, 501, "port &2", "/D2"),
        Port(bios, 502, "port &3", "/D3"),
        Port(biosFlow, 606, "port &1", "/D*1"),
        Port(biosFlow, 607, "port &2", "/D*2"),
        Port(biosFlow, 608, "port &3", "/D*3"),

        Port(com, 510, "COM&1:", "/DCOM1", true),
        Port(com, 602, "COM&2:", "/DCOM2"),
        Port(com, 509, "COM&3:", "/DCOM3"),
        Port(com, 604, "COM&4:", "/DCOM4"),
        Port(comFlow, 620, "port &1", "/DCOM1*"),
        Port(comFlow, 621, "port 2", "/DCOM2*"), // this one has no mnemonic
        Port(comFlow, 622, "port &3", "/DCOM3*"),
        Port(comFlow, 623, "port &4", "/DCOM4*"),
        Port(rtsFlow, 611, "com &1", "/DH1*"),
        Port(rtsFlow, 612, "com &2", "/DH2*"),
        Port(rtsFlow, 613, "com &3", "/DH3*"),
        Port(rtsFlow, 614, "com &4", "/DH4*"),
        Port(rts, 505, "port &1", "/DH1"),
        Port(rts, 506, "port &2", "/DH2"),
        Port(rts, 507, "port &3", "/DH3"),
        Port(rts, 508, "port &4", "/DH4"),
        Port(xon, 120, "port &1", "/DX1"),
        Port(xon, 121, "port &2", "/DX2"),
        Port(xon, 122, "port &3", "/DX3"),
        Port(xon, 123, "port &4", "/DX4"),

        Port(nullptr, CM_DEST_PRINT_MANAGER, "&Windows Print Manager", "/DW", true),
    };
    return rows;
}

} // namespace varko
