// Registers the test probe that counts "Damage" messages, so SendMessage reaches it.
#include "gibbet_fixture.h"

TW_COMPONENT_NAMED(tw::test::DamageCounter, "GibbetDamageCounter")
    .message("Damage", &tw::test::DamageCounter::Damage);
