// Glow: vertical blur over nine samples.
//
// [VORN_BEGIN]
//function vertexMain : VSfunc
//function pixelMain : PSfunc
//config baseMaterial : solid
//float2 HalfPixelSize : HalfPixelSize;
//float sampleDist1 : 0.01980; pixel
// [VORN_END]

float2 HalfPixelSize;
float sampleDist1;
sampler2D Source;

static const float Offsets[8] =
{
    -0.840144, -0.695914, -0.326212, -0.203345, 0.840144, 0.695914, 0.326212, 0.203345
};

struct VS_OUTPUT
{
    float4 Position : POSITION;
    float2 TexCoord : TEXCOORD0;
};

VS_OUTPUT VSfunc(float4 Position : POSITION)
{
    VS_OUTPUT output;
    output.Position = Position;
    output.TexCoord = float2(Position.x * 0.5 + 0.5, 1 - (Position.y * 0.5 + 0.5)) + HalfPixelSize;
    return output;
}

float4 PSfunc(float2 texCoord : TEXCOORD0) : COLOR0
{
    float4 sum = tex2D(Source, texCoord);
    for (int i = 0; i < 8; i++)
        sum += tex2D(Source, texCoord + float2(0, 1) * (Offsets[i] * sampleDist1));
    return 2 * sum / 8;
}
