// The record and its rules with no scene at all: a message sink that keeps what the rules said
// and which sounds they asked for, for tests of the rules on a plain VitalsRecord.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "state/message_sink.h"
#include "state/vitals_record.h"

namespace sd::test {

struct RecordSink final : MessageSink {
    int alerts = 0;  // how many messages were given
    std::string title, message;
    int size = 0;
    std::vector<EconomyCue> cues;

    void MakeAlert(std::string_view t, std::string_view m, int s) override {
        ++alerts;
        title = t;
        message = m;
        size = s;
    }
    void Play(EconomyCue cue) override { cues.push_back(cue); }
};

}  // namespace sd::test
