#pragma once
// What the breeding windows (the dam, the sire catalogue, the mating, the report, the naming and
// the pedigree) show of the Flow and the acts they report to it.

#include <optional>
#include <string>

#include "breeding/breeding.h"
#include "breeding/survey.h"
#include "files/safeFile.h"
#include "flow/phase.h"

namespace pekorina {

class BreedingActs {
  public:
    virtual PedigreeShown pedigreeShown() const = 0;
    virtual const MatingEvaluation& evaluation() const = 0;
    virtual const SireComparison& comparison() const = 0;

    virtual bool drawAnotherDam() = 0;
    virtual std::optional<FileResult> takeHomeMadeDam() = 0;
    virtual bool showDamPedigree() = 0;
    virtual bool acceptDam() = 0;
    virtual bool previousPage() = 0;
    virtual bool nextPage() = 0;
    virtual bool pickSire(int button) = 0;
    virtual bool startOver() = 0;
    virtual bool confirmMating() = 0;
    virtual bool backToCatalogue() = 0;
    virtual bool showBreedingReport() = 0;
    virtual std::optional<NameCheck> nameFoal(const std::string& typed) = 0;
    virtual bool backToMating() = 0;

  protected:
    ~BreedingActs() = default;
};

}  // namespace pekorina
