/*
 * Tests the diagnostic operations that findDiagOperation looks up by control name and
 * runDiagOperation carries out. A fake Program answers the operation's port calls from its flags:
 * link up, positioner present, password accepted and yes to questions. It records every message
 * shown, question asked, password level requested and command code queued. The tests pin which
 * checks each control makes. A refusal must leave nothing queued. Questions are asked after the
 * checks, and an optional preparation callback runs only once the operation goes ahead.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "link/command_codes.h"
#include "positioner/diag_operations.h"

namespace kalto {
namespace {

// A program as an operation sees it: link and positioner flags, the operator's answers
// and what was shown and queued.
struct Program {
    // Every flag defaults to the passing answer, so a test only changes the one it wants refused.
    bool link = true;
    bool positioner = true;
    bool password = true;
    bool yes = true;
    std::vector<std::string> shown;
    std::vector<std::string> asked;
    std::vector<int> passwordLevels;
    std::vector<uint8_t> queued;

    // The callbacks capture this, so the Program must stay alive and in place while the ports are
    // used. They are listed in the order DiagPorts takes them: link check, positioner check, show,
    // ask, password by level, queue.
    DiagPorts ports() {
        return {[this] { return link; },
                [this] { return positioner; },
                [this](const std::string& t) { shown.push_back(t); },
                [this](const std::string& t) {
                    asked.push_back(t);
                    return yes;
                },
                [this](int level) {
                    passwordLevels.push_back(level);
                    return password;
                },
                [this](uint8_t c) { queued.push_back(c); }};
    }
};

// Every control here needs both the link and the positioner.
const char* const kPositionerButtons[] = {
    "butPosiElFastUP", "butPosiElSlowUP", "butPosiElStop", "butPosiElSlowDWN", "butPosiElFastDWN",
    "butPosAzFastCW", "butPosAzSlowCW", "butPosiAzStop", "butPosAzSlowCCW", "butPosAzFastCCW",
    "EmergencyBut", "StopPositioner", "butPosiElGoto", "butPosiAzGoto", "ButStepGoto", "ButMARef",
    "butStorePosiPars", "butPosiElevZeroOffs", "butPosiAziZeroOffs"};

TEST(DiagOperations, EveryPositionerButtonIsGuarded) {
    for (const char* name : kPositionerButtons) {
        const DiagOperation* op = findDiagOperation(name);
        ASSERT_NE(op, nullptr) << name;
        Program down;
        down.link = false;
        EXPECT_FALSE(runDiagOperation(*op, down.ports()));
        // With the link down, the only effect is the not-connected message. No password is
        // requested, no question is asked and nothing is queued.
        EXPECT_EQ(down.shown, std::vector<std::string>{kDiagNotConnected}) << name;
        EXPECT_TRUE(down.queued.empty() && down.asked.empty() && down.passwordLevels.empty()) << name;

        Program none;
        none.positioner = false;
        EXPECT_FALSE(runDiagOperation(*op, none.ports()));
        EXPECT_EQ(none.shown, std::vector<std::string>{"No positioner detected!| |No Positioner"}) << name;
        EXPECT_TRUE(none.queued.empty()) << name;
    }
}

// Loading parameters succeeds with no positioner, but still needs the link.
TEST(DiagOperations, LoadParametersNeedsOnlyTheLink) {
    Program p;
    p.positioner = false;
    EXPECT_TRUE(runDiagOperation(*findDiagOperation("butLoadPosiPars"), p.ports()));
    EXPECT_EQ(p.queued, std::vector<uint8_t>{LOAD_POSI_PARS});
    p.link = false;
    EXPECT_FALSE(runDiagOperation(*findDiagOperation("butLoadPosiPars"), p.ports()));
    EXPECT_EQ(p.shown.back(), kDiagNotConnected);
}

TEST(DiagOperations, WrongPasswordSendsNothing) {
    const struct {
        const char* control;
        const char* refusal;
    } cases[] = {
        {"butPosiElevZeroOffs", "Password not correct!| |Password"},
        {"butPosiAziZeroOffs", "Password not correct!| |Password"},
        {"SendAziOffsetBut", "Password not correct!|Action aborted...|Authorisation Failed"},
        {"DickeCorr", "Password not correct!|Action aborted...|Authorisation Failed"},
        {"NDCorr", "Password not correct!|Action aborted...|Authorisation Failed"},
    };
    // Each control requests password level 2. Refusal shows one of two texts and queues nothing.
    for (const auto& c : cases) {
        Program p;
        p.password = false;
        EXPECT_FALSE(runDiagOperation(*findDiagOperation(c.control), p.ports()));
        EXPECT_EQ(p.passwordLevels, std::vector<int>{2}) << c.control;
        EXPECT_EQ(p.shown, std::vector<std::string>{c.refusal}) << c.control;
        EXPECT_TRUE(p.queued.empty()) << c.control;
    }
    Program conf;
    conf.password = false;
    // butStoreConf refuses a wrong password silently, with no message and no question.
    EXPECT_FALSE(runDiagOperation(*findDiagOperation("butStoreConf"), conf.ports()));
    EXPECT_TRUE(conf.shown.empty() && conf.asked.empty() && conf.queued.empty());
}

TEST(DiagOperations, CorrectionsAskOnlyThePassword) {
    Program p;
    p.link = false;
    bool prepared = false;
    // The Dicke correction runs with the link down. It calls the preparation callback, queues
    // DET_DICKE_CORR and then reports.
    EXPECT_TRUE(runDiagOperation(*findDiagOperation("DickeCorr"), p.ports(), [&] { prepared = true; }));
    EXPECT_TRUE(prepared);
    EXPECT_EQ(p.queued, std::vector<uint8_t>{DET_DICKE_CORR});
    EXPECT_EQ(p.shown, std::vector<std::string>{
                           "New Dicke switch corrections determined|and stored to calibration file.|Dicke Switch Calibration"});
}

TEST(DiagOperations, QuestionsComeAfterTheChecks) {
    Program no;
    no.yes = false;
    bool prepared = false;
    // Answering no stops before the preparation callback runs and before anything is queued or
    // shown.
    EXPECT_FALSE(runDiagOperation(*findDiagOperation("butReloadSW"), no.ports(), [&] { prepared = true; }));
    EXPECT_FALSE(prepared);
    EXPECT_EQ(no.asked, std::vector<std::string>{"Are you sure to restart radiometer PC software?| |Restart"});
    EXPECT_TRUE(no.queued.empty() && no.shown.empty());

    Program yes;
    EXPECT_TRUE(runDiagOperation(*findDiagOperation("butReloadSW"), yes.ports()));
    EXPECT_EQ(yes.queued, std::vector<uint8_t>{RELOAD_SW});
    EXPECT_EQ(yes.shown, std::vector<std::string>{"Wait for 30 seconds before reconnect!| |Wait"});

    Program conf;
    EXPECT_TRUE(runDiagOperation(*findDiagOperation("butStoreConf"), conf.ports()));
    // butStoreConf requests level 2, asks one question and queues STORE_RAD_CONFIG.
    EXPECT_EQ(conf.passwordLevels, std::vector<int>{2});
    EXPECT_EQ(conf.asked.size(), 1u);
    EXPECT_EQ(conf.queued, std::vector<uint8_t>{STORE_RAD_CONFIG});

    Program store;
    EXPECT_TRUE(runDiagOperation(*findDiagOperation("butStorePosiPars"), store.ports()));
    EXPECT_EQ(store.shown, std::vector<std::string>{"Positioner driver parameters overwritten!| |Driver Parameters"});
}

} // namespace
} // namespace kalto
