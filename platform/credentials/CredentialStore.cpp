#include "platform/credentials/CredentialStore.h"
