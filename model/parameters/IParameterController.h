#pragma once
// Something that owns parameter values under a project-wide id: the project,
// songs, channels, instruments, generators, effects and samples. Editors and
// players reach every parameter owner through this interface; the defaults
// are those of owners that have no envelopes.
#include <cstdint>

#include "model/base/Color.h"
#include "model/parameters/IParameterProvider.h"
#include "model/parameters/ParameterControlType.h"

namespace ostra {

class Channel;
class Envelope;
class ParameterInfo;
class ProjectBuffer;

class IParameterController {
public:
    virtual ~IParameterController() = default;
    virtual int32_t Id() const = 0;
    virtual Color ParameterColor() const = 0;
    virtual void SerializeParameterValues(ProjectBuffer&) {}
    virtual void IncrementParametersPlayerVersion() {}
    virtual int32_t GetParameterControlType(int32_t /*paramId*/, const Channel* /*channel*/) const
    {
        return ParameterControlType::None;
    }
    virtual Envelope* CreateEnvelope(int32_t /*kind*/, const ParameterInfo& /*description*/, bool /*pinned*/)
    {
        return nullptr;
    }
    virtual void RemoveEnvelope(int32_t /*paramId*/) {}
    virtual Envelope* FindParamEnvelope(int32_t /*paramId*/) const { return nullptr; }
    virtual bool IsEnvelopePinned(const ParameterInfo& /*description*/) const { return false; }
    virtual bool EnvelopeExists(const Envelope* /*envelope*/) const { return false; }
    virtual void EnforceEnvelopeContraints() {}
    // The same owner as the describer of its parameters, or none: what a
    // cross cast gives, which the owners that are both answer without the
    // cast's walk of the class tree (a lookup when a note starts asks it).
    virtual IParameterProvider* AsParameterProvider() { return dynamic_cast<IParameterProvider*>(this); }
};

} // namespace ostra
