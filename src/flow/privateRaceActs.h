#pragma once
// What the registration window of a private race shows of the Flow and the acts it reports.

#include <string>

#include "files/registration.h"
#include "privaterace/privateRace.h"

namespace pekorina {

class PrivateRaceActs {
  public:
    virtual const RegistrationView& registrationView() const = 0;

    virtual bool pickEntryFile(const std::string& dir, const std::string& fileName,
                               RegisteredMouse& mouse) = 0;
    virtual bool pickEntryMouse(const RegisteredMouse& mouse) = 0;
    virtual bool registerEntry(int distance) = 0;

  protected:
    ~PrivateRaceActs() = default;
};

}  // namespace pekorina
