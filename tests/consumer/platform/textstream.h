// The consumer's own header of a name the library's layout also knows.
#pragma once
#define CONSUMER_OWN_TEXTSTREAM 1
